#pragma once

// The common root of everything a content frame can be handed to show or edit: the exam
// file's properties, an exam, a question set or testlet, a question. A frame finds out what
// it was given with dynamic_cast and ignores items of other classes. Items belong to their
// owners; frames only borrow them.
class DocumentItem
{
public:
    virtual ~DocumentItem() = default;

protected:
    DocumentItem() = default;
    DocumentItem(const DocumentItem &) = default;
    DocumentItem &operator=(const DocumentItem &) = default;
};
