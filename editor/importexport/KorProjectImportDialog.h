#ifndef KorProjectImportDialogH
#define KorProjectImportDialogH

#include <functional>

#include <QDialog>
#include <QString>

/*! Converts a project of the previous major version into a project file of this version and
	shows the conversion log. The main window keeps one. This version converts nothing yet.
*/
class KorProjectImportDialog : public QDialog {
	Q_OBJECT
public:
	/*! A conversion: the version-5 project file in, the written project file out; 1 when done. */
	using Conversion = std::function<int(QString & fileName)>;

	explicit KorProjectImportDialog(QWidget * parent);

	/*! Converts the version-5 project file; 1 when the conversion was done and accepted, and the
		argument then names the written project file; 0 otherwise. */
	int convert(QString & fileName);

	/*! Replaces the conversion (tests install doubles); an empty function puts the built-in one back. */
	static void setConversion(Conversion conversion);
};

#endif // KorProjectImportDialogH
