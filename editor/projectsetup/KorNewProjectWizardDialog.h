#ifndef KorNewProjectWizardDialogH
#define KorNewProjectWizardDialogH

#include <memory>

#include <QWizard>

namespace KORVINA {
	class Project;
}

class QEvent;
class QResizeEvent;
class KorNewProjectWPAssessments;
class KorNewProjectWPCalculationType;
class KorNewProjectWPGeometry;
class KorNewProjectWPInfo;
class KorNewProjectWPInterfaces;
class KorNewProjectWPLocation;
class KorNewProjectWPMaterials;
class KorNewProjectWPOutputs;
class KorWizardSeed;

/*! "New Project Assistant": leads through description, calculation type, climate location,
	materials, geometry, interfaces, outputs and assessments and then fills a project from the
	answers in one pass. Importers pre-fill the pages through a seed.
*/

class KorNewProjectWizardDialog : public QWizard {
	Q_OBJECT
public:
	explicit KorNewProjectWizardDialog(QWidget * parent);
	~KorNewProjectWizardDialog() override;

	/*! Runs the wizard modally. On Finish the project is filled and true is returned; on Cancel
		the project stays untouched. A project step that fails on Finish is reported in a message
		box and keeps the wizard open; the project is filled only once all steps succeeded. */
	bool createProject(KORVINA::Project & project);
	/*! Pre-fills the pages from the seed, then does what createProject() does. */
	bool createProjectFromSeed(KORVINA::Project & project, const KorWizardSeed & seed);

	KorNewProjectWPInfo * descriptionPage() const { return m_descriptionPage; }
	KorNewProjectWPCalculationType * calculationTypePage() const { return m_calculationTypePage; }
	KorNewProjectWPLocation * locationPage() const { return m_locationPage; }
	KorNewProjectWPMaterials * materialsPage() const { return m_materialsPage; }
	KorNewProjectWPGeometry * geometryPage() const { return m_geometryPage; }
	KorNewProjectWPInterfaces * interfacesPage() const { return m_interfacesPage; }
	KorNewProjectWPOutputs * outputsPage() const { return m_outputsPage; }
	KorNewProjectWPAssessments * assessmentsPage() const { return m_assessmentsPage; }

	/*! Page validation; on the last page it also makes the project (see createProject()). */
	bool validateCurrentPage() override;

public slots:
	/*! When the geometry page becomes current after the materials page was visited, it gets
		the materials page's list and name map. */
	void onChangedId(int id);

protected:
	/*! Holds the wizard to the screen (its pages scroll where it is smaller than they wish). */
	void showEvent(QShowEvent * event) override;
	/*! Keeps every line of the current page's subtitle in the header. */
	void resizeEvent(QResizeEvent * event) override;
	/*! Refits the header's subtitle when its label gets a new width. */
	bool eventFilter(QObject * watched, QEvent * event) override;

private:
	/*! The wizard's header keeps the height it had for the widest layout, so a subtitle wrapped to
		more lines would lose its last ones: the header's subtitle label is held to the height
		its text needs at its width. */
	void fitSubTitle();
	/*! Runs the project steps of all pages in their fixed order; throws when one fails. */
	void fillProject(KORVINA::Project & project) const;

	QWizardPage *						m_introductionPage = nullptr;
	KorNewProjectWPLocation *			m_locationPage = nullptr;
	KorNewProjectWPInfo *				m_descriptionPage = nullptr;
	KorNewProjectWPGeometry *			m_geometryPage = nullptr;
	KorNewProjectWPInterfaces *			m_interfacesPage = nullptr;
	KorNewProjectWPOutputs *			m_outputsPage = nullptr;
	KorNewProjectWPCalculationType *	m_calculationTypePage = nullptr;
	KorNewProjectWPMaterials *			m_materialsPage = nullptr;
	KorNewProjectWPAssessments *		m_assessmentsPage = nullptr;
	int									m_materialsPageId = -1;
	/*! The caller's project while the wizard runs: what the project steps start from. */
	std::unique_ptr<KORVINA::Project>	m_projectTemplate;
	/*! The project made on Finish. */
	std::unique_ptr<KORVINA::Project>	m_createdProject;
};

#endif // KorNewProjectWizardDialogH
