#ifndef KorMaterialListExportDialogH
#define KorMaterialListExportDialogH

#include <vector>

#include <QDialog>

class QLineEdit;
class KorMaterialDBEntry;

/*! Writes the materials the database dialog shows into a semicolon-separated list: one header
	line, then per material its identification texts and base parameters. */
class KorMaterialListExportDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorMaterialListExportDialog(QWidget * parent = nullptr);

	/*! The entries to write, in view order (not owned; they live in the settings' lists). */
	void setMaterials(const std::vector<const KorMaterialDBEntry *> & materials);
	/*! Writes the file named in the line edit; false for an empty name or a file that cannot be
		written (with a message box for the latter). */
	bool exportMaterials();

	/*! The list as text: header line and one line per entry, texts in the language given. */
	static QString listText(const std::vector<const KorMaterialDBEntry *> & materials, const std::string & langId);

private slots:
	void on_toolButton_clicked();

private:
	std::vector<const KorMaterialDBEntry *>	m_materials;
	QLineEdit *								m_lineEdit;
};

#endif // KorMaterialListExportDialogH
