#ifndef KorCalidorProjectReader_v3_4_3_5H
#define KorCalidorProjectReader_v3_4_3_5H

#include <QCoreApplication>
#include <QStringList>

#include "IKorVersionedCalidorProjectReader.h"

class QXmlStreamReader;
struct KorCalidorConstructionType;
struct KorCalidorRoomConstruction;

/*! Reader of Calidor projects of the versions 3.4 to 3.5: the room constructions of all rooms
	and the construction types and materials of the embedded database. Content is not checked
	here; the import of one construction reports what it misses. */
class KorCalidorProjectReader_v3_4_3_5 : public IKorVersionedCalidorProjectReader {
	Q_DECLARE_TR_FUNCTIONS(KorCalidorProjectReader_v3_4_3_5)
public:
	QString description() const override;
	bool supports(const KorImportFormatInfo & info) const override;
	QString supportMessage(const KorImportFormatInfo & info) const override;
	bool readProject(const QString & filePath, KorCalidorProject & project,
		QVector<KorImportMessage> & messages, QString & errorText) override;

	/*! One text of a multi-language text "de:Ziegel|en:Brick": the English one, else the first
		non-empty one, else the whole text trimmed. */
	static QString languageText(const QString & text);

private:
	bool readProjectFile(const QString & filePath, KorCalidorProject & project,
		QVector<KorImportMessage> & messages, QString & errorText);
	/*! The readers of one element each, standing on its start element; false after an XML error. */
	bool readRoom(QXmlStreamReader & reader, KorCalidorProject & project);
	bool readProjectInformation(QXmlStreamReader & reader, KorCalidorProject & project);
	bool readGeometry(QXmlStreamReader & reader, KorCalidorProject & project);
	bool readRoomConstruction(QXmlStreamReader & reader, KorCalidorRoomConstruction & construction);
	bool readMaterials(QXmlStreamReader & reader, KorCalidorProject & project);
	bool readMaterial(QXmlStreamReader & reader, KorCalidorProject & project);
	bool readConstructionTypes(QXmlStreamReader & reader, KorCalidorProject & project);
	bool readConstructionType(QXmlStreamReader & reader, KorCalidorProject & project);
	/*! The text as a number by the rule of the layer thicknesses (decimal comma too); a text that
		is no finite number gives defaultValue and a message naming what. */
	double number(const QString & text, double defaultValue, const QString & what);

	/*! The messages about numbers that could not be read, of the file being read. */
	QStringList	m_unreadable;
	/*! The room constructions read so far, for the messages. */
	int			m_roomConstructionCount = 0;
};

#endif // KorCalidorProjectReader_v3_4_3_5H
