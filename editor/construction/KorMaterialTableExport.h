#ifndef KorMaterialTableExportH
#define KorMaterialTableExportH

#include <vector>

#include <QChar>
#include <QCoreApplication>
#include <QString>

namespace KORVINA {
	class MaterialReference;
}

class QWidget;

/*! The table of the base parameters of the project's materials that the construction editor
	(separator ";") and the project material list (separator tab) put on the clipboard. Every
	material file is read anew, so the table shows what the files hold.
*/
class KorMaterialTableExport {
	Q_DECLARE_TR_FUNCTIONS(KorMaterialTableExport)
public:
	/*! The table of the references in list order: the header line, then one line per reference
		whose resolved file exists; a file that cannot be read gives its quoted path and
		"Not valid" in the second field. Placeholders are resolved by the project handler. */
	static QString tableText(const std::vector<KORVINA::MaterialReference> & references, QChar separator);

	/*! Puts the table of the open project's materials on the clipboard and says so in an
		information box (also when the table holds only the header line). */
	static void copyProjectTableToClipboard(QWidget * parent, QChar separator);

	/*! A text field: in double quotes with inner quotes doubled; a text that a spreadsheet
		would take for a formula ("=", "+", "-", "@" first) gets a leading apostrophe. */
	static QString quoted(QString text);
};

#endif // KorMaterialTableExportH
