#ifndef PORA_MaterialTextMergeH
#define PORA_MaterialTextMergeH

#include <string>

namespace PORA {

/*! Applies an edit of a material to its file text, line by line.

	writtenBefore and writtenAfter are the texts the writer gives for the material as read and as
	edited. Every keyword line and every function block (the FUNCTION line with its value lines)
	whose value differs between the two is changed in fileText: replaced, inserted at the end of
	its section or removed. Everything else of fileText stays as it is: comments, blank lines, the
	layout and spelling of unchanged lines, and keywords the file does not have and the edit did
	not change (the writer's defaults).

	Values compare as numbers where both texts are numbers (so "1.5e3" equals "1500"), else as
	texts. Returns an empty text when the edit cannot be placed (a section the file does not have);
	the caller then writes the whole material.
*/
std::string mergeEditedMaterialText(const std::string & fileText, const std::string & writtenBefore,
	const std::string & writtenAfter);

} // namespace PORA

#endif // PORA_MaterialTextMergeH
