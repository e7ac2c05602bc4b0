#ifndef KorMaterialEditDialogH
#define KorMaterialEditDialogH

#include <memory>
#include <string>

#include <QDialog>
#include <QString>

namespace PORA {
	class Material;
}

class KorMaterialEditWidget;
class QAbstractButton;
class QDialogButtonBox;

/*! Modal material editor: edits a material file (built-in database files cannot be saved) or
	shows a material read-only. Created once by its callers and reused.
*/
class KorMaterialEditDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorMaterialEditDialog(QWidget * parent);
	~KorMaterialEditDialog() override;

	/*! Passes the language and the settings to the editor widget. */
	void setLanguage(const std::string & langId);

	/*! Edits the material read from the file modally. True when the material was saved during this
		edit (Apply or Ok); after Cancel the widget holds the saved file, so nothing cancelled is
		written. */
	bool edit(const QString & filename, const PORA::Material & material);
	/*! Shows the material read-only and modally. */
	void view(const PORA::Material & material);

	/*! The material as the editor saves it: the material as loaded with the user's changes
		(nothing prepared or derived that the user did not change). */
	PORA::Material material() const;

	/*! The editor widget. */
	KorMaterialEditWidget * editWidget() const { return m_widget; }
	/*! The button box (Ok, Cancel, Help, Apply, Reset). */
	QDialogButtonBox * buttonBox() const { return m_buttonBox; }

private slots:
	void on_buttonBox_clicked(QAbstractButton * button);

private:
	/*! Apply, Ok and Reset enabled or not, the widget read-only or not. */
	void setReadOnly(bool readOnly);
	/*! Writes the material to m_filename; false (after telling the user) when that fails. An edit
		of a text file changes only the lines of what was changed (see writeEdit()). */
	bool save();
	/*! Writes only what the edit changed into the text file m_filename (comments, layout and the
		lines of unchanged values stay); false when the file cannot take the edit that way. */
	bool writeEdit(const PORA::Material & edited) const;
	/*! Reads m_filename into the widget; errors go to the log only. */
	void reload();

	KorMaterialEditWidget *	m_widget;
	QDialogButtonBox *		m_buttonBox;
	QString					m_filename;
	bool					m_saved = false;
	/*! The material as the file holds it (as read, or as last saved). */
	std::shared_ptr<const PORA::Material>	m_fileMaterial;
};

#endif // KorMaterialEditDialogH
