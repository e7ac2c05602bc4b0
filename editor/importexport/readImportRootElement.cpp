/*
 * Advances an XML reader to the root's start tag and checks the entity declarations of a document
 * type on the way; false also stands for a parse error or an input that ends without a root.
 */
#include "readImportRootElement.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

bool readImportRootElement(QXmlStreamReader & reader) {
	while (!reader.atEnd()) {
		const QXmlStreamReader::TokenType token = reader.readNext();
		if (token == QXmlStreamReader::StartElement)
			return true;
		if (token != QXmlStreamReader::DTD)
			continue;
		for (const QXmlStreamEntityDeclaration & entity : reader.entityDeclarations()) {
			if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
				reader.raiseError(QCoreApplication::translate("KorImportFormatInfo",
					"External entity '%1' is not supported in imported project files.")
					.arg(entity.name().toString()));
				return false;
			}
		}
	}
	return false;
}
