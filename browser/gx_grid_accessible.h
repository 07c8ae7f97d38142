#pragma once
// The grid as a screen reader sees it: a table (QAccessibleTableInterface)
// whose columns are the shown ones, with the header buttons' captions as
// column headers and cells holding the text each one shows; the selected
// row is the table's selection. Moving the selection raises Selection and,
// while the grid has the focus, Focus on the row's first cell, so that the
// reader speaks the row; reloading the rows raises a model reset.
#include <QString>

class QAccessibleInterface;
class QObject;

// The factory of the grid's interface (QAccessible::installFactory);
// nullptr for any other object.
QAccessibleInterface* FabriqueAccessibleGrille(const QString& classe, QObject* objet);
