#pragma once
// Reads an XML file with expat, block by block as it is read, and hands its
// events to the logic of its format (xml_evenements.h). About three times
// cheaper than QXmlStreamReader; the program's messages about XML files
// (their line and column) are QXmlStreamReader's, so expat only reads the
// files that QXmlStreamReader would read the same way and gives up on any
// other: the caller then reads the file again with QXmlStreamReader.
//
// It gives up (returns false, having handed part of the events) when:
// - expat finds the file not well-formed, or the logic throws (the message
//   is the one QXmlStreamReader's reading gives);
// - the file is not UTF-8 throughout (DonnerFichierXML recodes it), or its
//   declaration names another encoding or an XML version other than 1.0;
// - the file has a document type declaration (entities, default attributes:
//   the two readers do not agree on all of it);
// - a name of an element or attribute has a character outside ASCII, or a
//   colon that is not a single one between two names (QXmlStreamReader
//   refuses "a:b:c", ":a", "a:" and "a:1" where expat, without namespaces,
//   accepts them); a processing instruction's target is not ASCII letters,
//   digits, ".", "-" and "_" after a letter;
// - the device cannot be read.
#include "trackfiles/xml_evenements.h"

#include <QIODevice>

bool ParcourirXmlExpat(QIODevice& fichier, EvenementsXML& evenements);
