#pragma once

namespace vornix {

class DocumentChecker;
struct OpenDocument;

// Re-checks an edit that stayed inside one line of a micro-instruction, a micro-operation or
// logical conditions, on the elements it can change alone: the edited line with, for a
// micro-instruction, the micro-operations it lists, and for a micro-operation, every
// micro-instruction that lists it (or its new name) and the micro-operations those list (their
// races). The checker sees only these lines, under headers of their own; its findings and index
// entries take the places of the old ones of the same elements. When the edit changed a
// micro-instruction's list or an element's name (or moved one), the findings of the program's
// names (undefined, duplicate and unused ones) are made again from the patched index. So the
// document ends as a full check of its text would leave it. The document must have been
// indexed.
//
// False, and the document untouched, when the edit is not of that kind: a change of a header,
// a block boundary, a line count, the environment, a text with a syntax error (before or after)
// or a carriage return; a micro-operation renamed from a name defined twice or to one defined
// already; an element of a line the index does not hold (a micro-operation without a body or
// defined again further down). A full check is needed then.
bool recheckEditedElement(OpenDocument& document, DocumentChecker& checker);

}  // namespace vornix
