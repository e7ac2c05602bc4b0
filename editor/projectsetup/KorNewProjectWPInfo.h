#ifndef KorNewProjectWPInfoH
#define KorNewProjectWPInfoH

#include <QWizardPage>

namespace Ui {
	class KorNewProjectWPInfo;
}

/*! Page "Project information" of the new-project wizard: a rich-text description of the project. */
class KorNewProjectWPInfo : public QWizardPage {
	Q_OBJECT
public:
	explicit KorNewProjectWPInfo(QWidget * parent = nullptr);
	~KorNewProjectWPInfo() override;

	/*! The description as HTML, reduced to the body. */
	QString description() const;
	/*! Replaces the description by the HTML text. */
	void setDescription(const QString & html);

private:
	Ui::KorNewProjectWPInfo *	m_ui;
};

#endif // KorNewProjectWPInfoH
