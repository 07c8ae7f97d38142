#pragma once
// A fake system tree for the port doctor, in a temporary folder: USB devices
// under sys/bus/usb/devices, ttys under sys/class/tty, processes under proc/
// and udev rules, laid out as Linux shows them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

class ArbreSysteme {
public:
    QString racine() const { return m_dir.path(); }

    // A USB device of the given vendor with one interface bound to driver
    // (empty: none), that made the given ttys.
    ArbreSysteme& usb(const QString& name, const QString& vendor, const QString& driver,
                      const QStringList& ttys = {}) {
        const QString device = "sys/bus/usb/devices/" + name;
        ecrire(device + "/idVendor", vendor + "\n");
        const QString interface = device + "/" + name + ":1.0";
        mkdir(interface);
        if (!driver.isEmpty())
            lien("../../../bus/usb/drivers/" + driver, interface + "/driver");
        for (const QString& tty : ttys) {
            mkdir(interface + "/" + tty);
            mkdir("sys/class/tty/" + tty + "/device");
        }
        return *this;
    }
    // A tty with a device behind it (a real serial port).
    ArbreSysteme& tty(const QString& name) {
        mkdir("sys/class/tty/" + name + "/device");
        return *this;
    }
    // A running process; openFiles are the targets of its open files.
    ArbreSysteme& processus(int pid, const QString& comm, const QStringList& openFiles = {}) {
        const QString dir = "proc/" + QString::number(pid);
        ecrire(dir + "/comm", comm + "\n");
        mkdir(dir + "/fd");
        for (int i = 0; i < openFiles.size(); ++i)
            lien(openFiles[i], dir + "/fd/" + QString::number(i + 3));
        return *this;
    }
    // A udev rule file in a rules folder ("usr/lib/udev/rules.d").
    ArbreSysteme& regle(const QString& folder, const QString& name, const QString& text) {
        ecrire(folder + "/" + name, text);
        return *this;
    }
    // A rule masked by a link to /dev/null in /etc/udev/rules.d.
    ArbreSysteme& masquer(const QString& name) {
        mkdir("etc/udev/rules.d");
        lien("/dev/null", "etc/udev/rules.d/" + name);
        return *this;
    }

private:
    void mkdir(const QString& relative) { ASSERT_TRUE(QDir(racine()).mkpath(relative)); }
    void ecrire(const QString& relative, const QString& text) {
        mkdir(relative.section('/', 0, -2));
        QFile file(racine() + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    void lien(const QString& target, const QString& relative) {
        ASSERT_EQ(::symlink(target.toLocal8Bit().constData(),
                            (racine() + "/" + relative).toLocal8Bit().constData()),
                  0);
    }

    QTemporaryDir m_dir;
};
