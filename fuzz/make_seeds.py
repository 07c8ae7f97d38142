#!/usr/bin/env python3
"""Writes the small hand-made seed inputs of the fuzz targets into fuzz/seeds/.

The transfer decoders' inputs start with one byte that the fuzz entry reads as
a choice: an even byte asks for the rest to be written as a byte text ("128 0
18 "), an odd byte gives the rest as the text itself. For the waypoint decoder
(byte >> 1) % 3 also picks the watch model (300, 500, 700).
"""
import os
import struct
import sys
import zlib

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def write(target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def long_(v):
    v &= 0xFFFFFFFF
    return [v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255]


def word(v):
    return [(v >> 8) & 255, v & 255]


def binary(mode, values):
    return bytes([mode] + values)


def text(values):
    return bytes([1]) + "".join(f"{v} " for v in values).encode()


# 300: record 128 0 34, date 12-05-07 08:03:09, 11 856 tenths, 10 000 m,
# [maximum speed,] point count, performance number, GPS byte, points, closing byte.
def record300(points, vitmax=None):
    b = [128, 0, 34, 12, 5, 7, 8, 3, 9] + long_(11856) + long_(10000)
    if vitmax is not None:
        b += word(vitmax)
    b += word(len(points)) + [1, 0]
    for lat, lon in points:
        b += long_(lat) + long_(lon)
    return b + [0]


pts = [(4579108, -341880), (4579118, -341870), (-10, 20)]
write("decode_buf", "layout26", binary(0, record300(pts) + [128, 0, 18]))
write("decode_buf", "layout27", binary(0, record300(pts, 2100) + record300(pts[:1], 5) + [128, 0, 20]))
write("decode_buf", "end_only", text([128, 0, 18]))
write("decode_buf", "text_form", text(record300(pts[:2]) + [128, 0, 18]))


# 500/700: packet 128, length, header, 15-byte points, closing byte; 138 ends.
def header500(a, points, t):
    return ([12, 5, 7, 8, 3, 9, a] + long_(11856) + long_(10000) + word(200) + word(2100) +
            [170, 140, 0, 0, 0, 0] + word(points) + [0, 0] + word(t))


def point500(lat, lon, alt, va=0, vb=0, vc=0):
    return long_(lat) + long_(lon) + word(alt) + word(va) + [vb] + word(vc)


b = [128, 0, 61] + header500(0, 2, 1) + point500(45791083, -3418807, 120) + point500(45791183, -3418707, 121, 513, 7, 1027) + [0, 138]
write("decode_buf500", "one_packet", binary(0, b))
b = [128, 0, 61] + header500(0, 3, 1) + point500(1, 2, 3) + point500(4, 5, 6)
b += [0, 128, 0, 61] + header500(0, 3, 0)[:29] + word(0) + point500(7, 8, 9) + [0, 138]
write("decode_buf500", "two_packets", binary(0, b))
b = [128, 0, 61] + header500(2, 1, 5) + point500(1, 2, 3) + [0, 128, 0, 2, 9, 9, 9, 138]
write("decode_buf500", "extra_packet", binary(0, b))
write("decode_buf500", "end_only", text([138]))


def waypoint(number_char, value, lat, lon):
    return [87, 80, number_char, 1, 2, 3, 4, 5, 6, value] + long_(lat) + long_(lon)


b = [119, 0, 36] + waypoint(51, 200, 4579108, -341880) + waypoint(48, 0, -1, 7) + [99]
write("decode_waypoints", "model300", binary(0, b))
write("decode_waypoints", "model500", binary(2, b))
write("decode_waypoints", "model700_end", binary(4, [119, 0, 0] + waypoint(49, 1, 10, 20) + [119, 5, 5]))
write("decode_waypoints", "empty", text([119, 0, 0, 5]))

write("txt", "two_performances",
      "[TP]\r\n1=2008-05-17:10:20:30\r\n2=2008-05-18:07:00:00\r\n"
      "[2008-05-17:10:20:30]\r\nLocation=2008-05-17:10:20:30,12345,6789,\r\nSPEED=12,5\r\n"
      "1=4512345,512345,\r\n2=4512350,512360,\r\n[Location]\r\n1=Straße,0,200,4512345,512345,\r\n"
      "2=NONE\r\n3=7,0,0,-1,-2,\r\n"
      "[2008-05-18:07:00:00]\r\nLocation=x,1,2,\r\n1=1,2,\r\n")
write("csv", "points", " Longtitude, Latitude,\r\n5.12345, 45.12345,\r\n-0.5,44.1;\r\n")
write("track_text", "three", "4512345,512345,120;4512350,512360,-3;1,2;")
write("track_text", "blanks", " 1 , -2 ,+3 ;4,5,")
write("waypoint_text", "forms", "4512345,512345,200,,1;4512350,512360,0,,2,;1,2,3,,4,Sommet;")
write("private_profile", "sections",
      "key=before\r\n[Main]\r\nName = \"quoted value\" \r\nname=second\r\n[ other ]\r\n"
      "A=1\r\n[main]\r\nName=third\r\n[unclosed\r\nx='y'\r\n")
write("private_profile", "long_value", "[S]\nk=" + "v" * 320 + "\n")
write("format_contenu", "gpx_after_comment",
      "<?xml version='1.0'?>\n<!-- <kml> -->\n<!DOCTYPE gpx [<!ENTITY a '<kml>'>]><gpx>")
write("format_contenu", "kml_utf16", "\ufeff<kml:kml xmlns:kml='x'>".encode("utf-16-le"))
write("format_contenu", "txt", "\ufeff [Date]\r\n1=2009-01-02-03:04:05\r\n")


# The GPX reader's two roads (gpx_expat): files expat reads, and files on
# which it must give up so that QXmlStreamReader's reading, and its message,
# stay what they are.
def gpx(body, head="<?xml version='1.0' encoding='UTF-8'?>\n"):
    return head + "<gpx version='1.1' xmlns:gpxtpx='urn:g' xmlns:st='urn:st'>" + body + "</gpx>\n"


point = ("<trkpt lat='45.1' lon='5.7'><ele>212.5</ele><time>2008-05-17T08:00:00Z</time>"
         "<extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>142</gpxtpx:hr>"
         "</gpxtpx:TrackPointExtension></extensions></trkpt>")
point2 = point.replace("45.1", "45.2").replace("08:00:00", "08:00:30")
track = "<trk><name>Col &amp; <![CDATA[cr\u00eate]]><!-- x --></name><trkseg>" + point + point2 + "</trkseg></trk>"
write("gpx_expat", "garmin", gpx("<metadata><time>2008-05-17T07:00:00Z</time></metadata>" + track +
                                  "<wpt lat='45.3' lon='5.8'><name> Sommet\r\n</name></wpt>"))
write("gpx_expat", "heart_rate_track", gpx(track + "<extensions><st:heartRateTrack>"
                                            "<st:heartRate time='2008-05-17T08:00:00Z'/><st:heartRate "
                                            "time='2008-05-17T09:00:00Z'/></st:heartRateTrack></extensions>"))
write("gpx_expat", "two_colons", gpx("<a:b:c/>" + track))
write("gpx_expat", "colon_then_digit", gpx(track + "<x a:1='2'/>"))
write("gpx_expat", "version_1_1", gpx(track, "<?xml version='1.1'?>"))
write("gpx_expat", "latin1_declared", gpx(track.replace("Col", "Cr\u00eate"), "<?xml version='1.0' encoding='ISO-8859-1'?>"))
write("gpx_expat", "windows1252", gpx(track, "<?xml version='1.0' encoding='windows-1252'?>").encode("cp1252"))
write("gpx_expat", "utf16", gpx(track, "\ufeff<?xml version='1.0' encoding='UTF-16'?>").encode("utf-16-le"))
write("gpx_expat", "bom", gpx(track, "\ufeff<?xml version='1.0' encoding='UTF-8'?>"))
write("gpx_expat", "doctype_entity", gpx(track.replace("Col", "&c;"), "<!DOCTYPE gpx [<!ENTITY c 'Col'>]>"))
write("gpx_expat", "doctype_in_element", gpx(track.replace("<trkseg>", "<trkseg><!DOCTYPE x>")))
write("gpx_expat", "pi_colon", gpx("<?a:b x?>" + track))
write("gpx_expat", "text_after_root", gpx(track) + "x")
write("gpx_expat", "bad_coordinate_after_qt_error", gpx("<x a:1='2'/>" + track.replace("45.2", "abc")))
write("gpx_expat", "cut_in_altitude", gpx(track)[:-60] + "<ele>12<!-- coup")
write("gpx_expat", "non_ascii_names", gpx(track.replace("<trkpt ", "<trkpt \u00e9='1' ") +
                                           "<heartRateTrac\u212a/>"))


# Map tiles: pictures of a tile's size (256 pixels square; anything else is
# refused before decoding) in the formats a tile server sends.
def png(width, height, rows, colour_type=2):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# A 24-bit BMP with only its first rows of pixels (readers fill in the rest).
def bmp(width, height, pixels):
    row = (3 * width + 3) // 4 * 4
    data = b"".join(bytes(p) + b"\0" * (row - len(p)) for p in pixels)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, row * height, 2835, 2835, 0, 0)
    return header + info + data


write("tuile", "rgb.png", png(256, 256, [[c for x in range(256) for c in (x, y & 0xC0, 200)]
                                         for y in range(256)]))
write("tuile", "gris.png", png(256, 256, [[(x ^ y) & 255 for x in range(256)] for y in range(256)],
                               colour_type=0))
# Logical screen 256 x 256, one frame of one pixel.
write("tuile", "pixel.gif", bytes.fromhex("47494638396100010001800000000000ffffff21f90401000000002c"
                                          "00000000010001000002024401003b"))
write("tuile", "damier.bmp", bmp(256, 256, [[0, 0, 255, 255, 255, 255] * 128,
                                            [255, 0, 0, 0, 255, 0] * 128]))

# The settings file as the program writes it, and one edited by hand.
write("reglages", "ecrit", "[General]\nCheminImport=/home/paul/traces\nRequeteOrder=\"7 DESC,2 ASC\"\n"
      "DimLogiciel=2\nWindowState=2\nChainePreformatage={Date AAAA-MM-JJ}_{Sport}\n"
      "WindowsTop=1500\nWindowsLeft=\"12,5\"\nIconeStart=True\nIconeAltMax=False\n"
      "TrajetMap=3\nTrajetCol=9\nBDDSel=Velo\nstrBDD=Base;Velo;\nGrilleType=True\n"
      "ButtonStyle=3\nButtonForm=2\nFixAltitude=2500\nForcage500=False\nPortStrivon=/dev/pts/3\n"
      "CarteRue=\nServiceAltitude=http://127.0.0.1:8080/{lat}/{lng}\nDossierMNT=/srv/mnt\n")
write("reglages", "a_la_main", "[General]\r\nDimLogiciel = 9\r\nWindowState=1\r\nTrajetMap=0\r\n"
      "CheminImport=a, b, c\r\nWindowsTop=1e40\r\nTrajetCol=-3\r\nBDDSel=\r\n"
      "[Autre]\r\nDimLogiciel=3\r\n;commentaire\r\nFixAltitude=@Variant(\\0\\0\\0\\x7f)\r\n")


if __name__ == "__main__" and len(sys.argv) > 1:
    print(root)


# --- Online services: elevation answers and .hgt tiles ---
def seeds_online():
    write("elevation_json", "batch3", bytes([3]) +
          b'{"results":[{"elevation":812.6},{"elevation":null},{"elevation":-3}],"status":"OK"}')
    write("elevation_json", "out_of_range", bytes([4]) +
          b'{"results":[{"elevation":99999},{"elevation":-32768},{"elevation":"haut"},{}]}')
    write("elevation_xml", "geonames", "<geonames>\n  <astergdem>1234</astergdem>\n</geonames>\n")
    write("elevation_xml", "capitals_void", "<GEONAMES><ASTERGDEM>-9999</ASTERGDEM></GEONAMES>")
    write("elevation_xml", "number", "  -12\n")

    def position(lat, lng):
        return bytes(long_(lat)[::-1] + long_(lng)[::-1])  # little-endian int32
    # A slope of samples, then one with a void and an impossible height.
    slope = b"".join(bytes(word(1000 + x)) for x in range(64))
    write("hgt", "slope", position(4550000, 525000) + bytes([0]) + slope)
    write("hgt", "void", position(4550042, 525021) + bytes([0]) +
          bytes(word(0x8000) + word(9500) + word(200) + word(201)))
    write("hgt", "raw_short", position(-3350000, -7050000) + bytes([1]) + slope)


seeds_online()


def seeds_restauration():
    # Files offered for restore: a text, an empty file, an SQLite heading
    # alone, and a small sound base of the program (its exact tables).
    write("restauration", "texte", "pas une base\n")
    write("restauration", "vide", b"")
    write("restauration", "entete_seule", b"SQLite format 3\0")
    import sqlite3
    path = os.path.join(root, "restauration", "base_saine")
    if os.path.exists(path):
        os.remove(path)
    c = sqlite3.connect(path)
    for sql in [
        "CREATE TABLE STRIVON(K_PRIMAIRE INTEGER PRIMARY KEY,K_KEY_SPORT INTEGER,K_KEY_LIEU "
        "INTEGER,K_KEY_SOUSLIEU INTEGER,K_TEMPS INTEGER,K_DISTANCE INTEGER,K_VITMOY REAL,K_VITMAX "
        "REAL,K_COMMENT TEXT,K_DATE_PERF TEXT,K_DATE_ENREG TEXT,K_GPS TEXT,K_KEY_TYPE "
        "INTEGER,K_WAYPOINT TEXT,K_CADMOY INTEGER,K_CADMAX INTEGER,K_FCMOY INTEGER,K_FCMAX "
        "INTEGER,K_KCAL INTEGER)",
        "CREATE TABLE SPORT(P_PRIMAIRE INTEGER PRIMARY KEY,P_SPORT TEXT)",
        "CREATE TABLE LIEU(L_PRIMAIRE INTEGER PRIMARY KEY,L_LIEU TEXT)",
        "CREATE TABLE SOUS_LIEU(S_PRIMAIRE INTEGER PRIMARY KEY,S_KEY_LIEU INTEGER,S_LIEU TEXT)",
        "CREATE TABLE TYPE(T_PRIMAIRE INTEGER PRIMARY KEY,T_TYPE TEXT,T_COULEUR INTEGER)",
        "CREATE TABLE VERSION(V_VERSION INTEGER)",
        "INSERT INTO VERSION(V_VERSION) VALUES(1)",
        "INSERT INTO STRIVON(K_DATE_PERF,K_GPS) VALUES('2024-01-01 10:00:00','4579108,-341880,12;')",
    ]:
        c.execute(sql)
    c.commit()
    c.close()


seeds_restauration()
