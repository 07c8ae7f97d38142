// Serves the loopback test answers until interrupted; prints the base address.
#include "tools/http_test_server/serveur_http_test.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ServeurHttpTest serveur;
    QTextStream(stdout) << serveur.base() << Qt::endl;
    return app.exec();
}
