#ifndef KorMaterialEditDialogH
#define KorMaterialEditDialogH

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
	/*! Writes the material to m_filename; false (after telling the user) when that fails. */
	bool save();
	/*! Reads m_filename into the widget; errors go to the log only. */
	void reload();

	KorMaterialEditWidget *	m_widget;
	QDialogButtonBox *		m_buttonBox;
	QString					m_filename;
	bool					m_saved = false;
};

#endif // KorMaterialEditDialogH
