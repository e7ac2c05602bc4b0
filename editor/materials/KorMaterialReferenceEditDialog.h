#ifndef KorMaterialReferenceEditDialogH
#define KorMaterialReferenceEditDialogH

#include <QDialog>

#include <ZEK/Path.h>

namespace KORVINA {
	class MaterialReference;
}
namespace PORA {
	class Material;
}
namespace Panelo {
	class BrowseFilenameWidget;
	class ColorButton;
}

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class KorMaterialEditDialog;

/*! Edits one material reference of the project: its ID name, colour, material file and the form
	in which the file path is stored; copies a file into the project (converting other formats),
	opens it in the text editor, shows or edits the material. The caller pushes the undo command
	when edit() returns true; the dialog never changes the project. */
class KorMaterialReferenceEditDialog : public QDialog {
	Q_OBJECT
public:
	/*! How the file path is stored: the four path options in their order. */
	enum ReferenceKind {
		RK_ProjectFile,
		RK_MaterialDatabase,
		RK_UserMaterialDatabase,
		RK_Absolute
	};

	explicit KorMaterialReferenceEditDialog(QWidget * parent);

	/*! Shows the reference (at that place of the project's list, -1 for a new one); when
		accepted, name, colour and path are written back and true is returned. */
	bool edit(KORVINA::MaterialReference & reference, int index);

public slots:
	void accept() override;

private slots:
	void on_matFilePath_editingFinished();
	void on_pushButtonImportDataFile_clicked();
	void on_pushButtonEditTexteditor_clicked();
	void on_pushButtonView_clicked();
	void on_pushButtonMaterialEditor_clicked();
	void on_radioButtonRelativeFilePathProjectDir_toggled(bool);
	void on_radioButtonRelativeFilePathMaterialDir_toggled(bool);
	void on_radioButtonRelativeFilePathUserMaterials_toggled(bool);
	void on_radioButtonAbsoluteFilePath_toggled(bool);
	void on_pushButtonCopyMaterialFile_clicked();

private:
	void buildForm();
	void updateReferenceText();
	/*! Copies the chosen file to the target, offers the conversion of another format and
		references the copy with the given kind. An existing target is replaced only after the
		question (unless the caller asked it already) and only by a complete copy; the converted
		file gets a name that no file there has in any case and no project file beside the open
		project mentions ("<name> [2].m6", ...). */
	void copyMaterialFile(int referenceKind, const QString & target, bool overwriteConfirmed = false);
	void updateBaseParameterTable(const ZEK::Path & reference);
	/*! The material of the reference text read into material; false after a message. */
	bool readReferencedMaterial(PORA::Material & material, QString & resolvedPath);
	KorMaterialEditDialog * materialEditor();

	int								m_index = -1;
	KorMaterialEditDialog *			m_materialEditDialog = nullptr;

	QLineEdit *						m_lineEditName;
	Panelo::ColorButton *			m_colorButton;
	Panelo::BrowseFilenameWidget *	m_matFilePath;
	/*! The file name that the shown reference was made from. */
	QString							m_referencedFile;
	QLabel *						m_labelFileNameReference;
	QRadioButton *					m_options[4];
	QTableWidget *					m_tableWidgetBasePara;
};

#endif // KorMaterialReferenceEditDialogH
