#ifndef KorNewProjectWPAssessmentsH
#define KorNewProjectWPAssessmentsH

#include <vector>

#include <QWizardPage>

class QCheckBox;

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
	/*! The four assessment boxes. */
	std::vector<QCheckBox *> assessmentBoxes() const;

	Ui::KorNewProjectWPAssessments *	m_ui;
	/*! Field "thermalCalculation" at the last entry of the page. */
	bool								m_pureThermal = false;
};

#endif // KorNewProjectWPAssessmentsH
