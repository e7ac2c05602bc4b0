#ifndef KorCreateVariantDialogH
#define KorCreateVariantDialogH

#include <string>

#include <QDialog>
#include <QDir>

namespace Ui {
	class KorCreateVariantDialog;
}

/*! Asks for the file name and description of a new project variant; writes no file. */
class KorCreateVariantDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorCreateVariantDialog(QWidget * parent);
	~KorCreateVariantDialog() override;

	/*! Proposes a free variant name beside the project file and runs the dialog. True when
		accepted, with the new file path and the description set; otherwise both stay unchanged. */
	bool createVariant(const QString & projectFilePath, QString & newFilePath, std::string & description);

	/*! The form (for tests). */
	Ui::KorCreateVariantDialog * ui() const { return m_ui; }

public slots:
	/*! Closes the dialog only for a non-empty file name that no project file carries yet. */
	void accept() override;

private:
	Ui::KorCreateVariantDialog *	m_ui;
	QString							m_baseName;
	QDir							m_directory;
};

#endif // KorCreateVariantDialogH
