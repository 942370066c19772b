#pragma once

namespace vornix {

class DocumentChecker;
struct OpenDocument;

// Re-checks an edit that stayed inside the body of one micro-operation or inside the logical
// conditions of one line, on the elements it can change alone: the edited line with, for a
// micro-operation, every micro-instruction that lists it and the micro-operations those list
// (their races). The checker sees only these lines, under headers of their own; its findings
// and index entries take the places of the old ones of the same elements, so the document ends
// as a full check of its text would leave it. The document must have been indexed.
//
// False, and the document untouched, when the edit is not of that kind: a change of a header,
// a block boundary, a line count, an element's name, a micro-instruction, the environment, a
// text with a syntax error (before or after) or a carriage return. A full check is needed then.
bool recheckEditedElement(OpenDocument& document, DocumentChecker& checker);

}  // namespace vornix
