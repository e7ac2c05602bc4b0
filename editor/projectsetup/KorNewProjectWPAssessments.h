#ifndef KorNewProjectWPAssessmentsH
#define KorNewProjectWPAssessmentsH

#include <QWizardPage>

namespace KORVINA {
	class Project;
}

namespace Ui {
	class KorNewProjectWPAssessments;
}

/*! Page "Setup predefined assessments" of the new-project wizard: which standard assessments
	the solver prepares outputs for.
*/
class KorNewProjectWPAssessments : public QWizardPage {
	Q_OBJECT
public:
	explicit KorNewProjectWPAssessments(QWidget * parent = nullptr);
	~KorNewProjectWPAssessments() override;

	/*! Enables the boxes that suit the geometry type and the simulation type. */
	void initializePage() override;
	bool isComplete() const override { return true; }

	/*! Adds the types of the checked and enabled boxes to the project's assessment set. */
	void storeAssessments(KORVINA::Project & project) const;

private slots:
	void on_checkBoxSkip_toggled(bool checked);

private:
	Ui::KorNewProjectWPAssessments *	m_ui;
};

#endif // KorNewProjectWPAssessmentsH
