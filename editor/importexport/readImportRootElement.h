#ifndef readImportRootElementH
#define readImportRootElementH

class QXmlStreamReader;

/*! Reads up to the first start element of an imported XML file; true when the reader stands on
	it. A document type that declares external entities is refused with a reader error, so that
	an import never refers to other files; internal entities expand within the reader's limit.
*/
bool readImportRootElement(QXmlStreamReader & reader);

#endif // readImportRootElementH
