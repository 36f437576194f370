#pragma once

#include <QString>
#include <QtGlobal>

class PositionedLayer;
class QTreeWidgetItem;

// Entries that the picture and tree frames keep for their questions. They live in the model so
// that view frames, authoring frames and pictures share one type; each frame uses only some
// fields and owns its entries. Every pointer here is borrowed: layers belong to their picture
// view, entries to their frame's list, tree nodes to their tree control.

// A rectangle in picture coordinates, single precision as the picture layers keep it.
struct TFloatRect
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// One rectangle of a picture question: a source object or target place of select and
// place, or an area of a hot-area question.
class TObjectPlace
{
public:
    enum Kind : quint8 { SourceObject = 1, TargetPlace = 2, HotArea = 3 };

    qint32 Index = 0;                    // position in its frame's list
    TObjectPlace *Link = nullptr;        // the entry that sits on this one
    TFloatRect Bounds;
    PositionedLayer *Layer = nullptr;    // the layer that shows it
    quint8 PlaceKind = 0;                // Kind
    PositionedLayer *Hole = nullptr;     // covers a source object's home while it is away
    TObjectPlace *Position = nullptr;    // the entry on whose home rectangle a source object lies
    qint32 Group = 0;
    TObjectPlace *CorrectEntry = nullptr; // the entry that belongs on it by the answer data
    bool Chosen = false;                 // a chosen hot area
    bool Correct = false;                // the view frame's copy of the area's answer flag
};

// An entry of a target tree of the tree frames; its node belongs to the frame's tree control.
// The frames add what else they keep in classes of their own.
class TTargetNode
{
public:
    qint32 Index = 0;
    QTreeWidgetItem *Node = nullptr;
};

// An answer choice of the tree frames, with the target node it is placed under.
class TSourceNode
{
public:
    qint32 Index = 0;
    QTreeWidgetItem *Node = nullptr;
    TTargetNode *Target = nullptr;
    QString Text;
};
