#include "KorNewProjectWizardDialog.h"

#include <exception>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/SolverSettings.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ScreenFit.h>
#include <ZEK/Exception.h>

#include "KorNewProjectWPAssessments.h"
#include "KorNewProjectWPCalculationType.h"
#include "KorNewProjectWPGeometry.h"
#include "KorNewProjectWPInfo.h"
#include "KorNewProjectWPInterfaces.h"
#include "KorNewProjectWPLocation.h"
#include "KorNewProjectWPMaterials.h"
#include "KorNewProjectWPOutputs.h"
#include "KorWizardSeed.h"

namespace {

const char * const WATERMARK = ":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png";
/*! With the header and the buttons, the wizard fits a screen of 720 pixels. */
const int MAX_WATERMARK_HEIGHT = 400;
/*! The least height of the wizard: the side picture, the header and the buttons. */
const int MINIMUM_HEIGHT = 540;

} // namespace


KorNewProjectWizardDialog::KorNewProjectWizardDialog(QWidget * parent) :
	QWizard(parent)
{
	setWizardStyle(QWizard::ModernStyle);
	setWindowTitle(tr("New Project Assistant"));
	QScreen * screen = QGuiApplication::screenAt(QPoint(0, 0));
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen != nullptr)
		setMinimumWidth(static_cast<int>(screen->availableGeometry().width() / 2));

	m_introductionPage = new QWizardPage(this);
	m_introductionPage->setTitle(tr("New project"));
	QVBoxLayout * layout = new QVBoxLayout(m_introductionPage);
	QLabel * label = new QLabel(tr("This wizard guides you through the basic steps in setting up a KORVINA "
		"simulation project."), m_introductionPage);
	label->setWordWrap(true);
	layout->addWidget(label);
	layout->addStretch();
	m_introductionPage->setPixmap(QWizard::WatermarkPixmap, QPixmap(WATERMARK));

	m_locationPage = new KorNewProjectWPLocation(this);
	m_descriptionPage = new KorNewProjectWPInfo(this);
	m_materialsPage = new KorNewProjectWPMaterials(this);
	m_geometryPage = new KorNewProjectWPGeometry(this);
	m_interfacesPage = new KorNewProjectWPInterfaces(this);
	m_outputsPage = new KorNewProjectWPOutputs(this);
	m_assessmentsPage = new KorNewProjectWPAssessments(this);
	m_calculationTypePage = new KorNewProjectWPCalculationType(this);

	addPage(m_introductionPage);
	addPage(m_descriptionPage);
	addPage(m_calculationTypePage);
	addPage(m_locationPage);
	m_materialsPageId = addPage(m_materialsPage);
	addPage(m_geometryPage);
	addPage(m_interfacesPage);
	addPage(m_outputsPage);
	addPage(m_assessmentsPage);
	// tall pages scroll on small screens instead of growing the wizard beyond them; the side
	// picture, which sets the wizard's least height, is no taller than a low screen holds
	for (int id : pageIds()) {
		QWizardPage * p = page(id);
		Panelo::wrapInScrollArea(p);
		const QPixmap watermark = p->pixmap(QWizard::WatermarkPixmap);
		if (!watermark.isNull() && watermark.height() > MAX_WATERMARK_HEIGHT)
			p->setPixmap(QWizard::WatermarkPixmap, watermark.scaledToHeight(MAX_WATERMARK_HEIGHT, Qt::SmoothTransformation));
	}
	// with a side picture the wizard would take the height its largest page wishes as its least
	// height; set here, that height is kept and the pages scroll below their wish
	setMinimumHeight(MINIMUM_HEIGHT);

	connect(this, &QWizard::currentIdChanged, this, &KorNewProjectWizardDialog::onChangedId);
}


KorNewProjectWizardDialog::~KorNewProjectWizardDialog() = default;


void KorNewProjectWizardDialog::showEvent(QShowEvent * event) {
	QWizard::showEvent(event);
	Panelo::fitToScreen(this);
}


void KorNewProjectWizardDialog::resizeEvent(QResizeEvent * event) {
	QWizard::resizeEvent(event);
	fitSubTitle();
}


void KorNewProjectWizardDialog::fitSubTitle() {
	const QWizardPage * current = currentPage();
	if (current == nullptr || current->subTitle().isEmpty())
		return;
	for (QLabel * label : findChildren<QLabel *>()) {
		// the header's label, not one of a page
		if (!label->wordWrap() || label->text() != current->subTitle() || current->isAncestorOf(label))
			continue;
		label->removeEventFilter(this);
		label->installEventFilter(this);
		if (label->width() > 0)
			label->setMinimumHeight(label->heightForWidth(label->width()));
	}
}


bool KorNewProjectWizardDialog::eventFilter(QObject * watched, QEvent * event) {
	if (event->type() == QEvent::Resize) {
		QLabel * label = qobject_cast<QLabel *>(watched);
		const QWizardPage * current = currentPage();
		if (label != nullptr && current != nullptr && label->text() == current->subTitle() && label->width() > 0) {
			const int needed = label->heightForWidth(label->width());
			if (label->minimumHeight() != needed)
				label->setMinimumHeight(needed);
		}
	}
	return QWizard::eventFilter(watched, event);
}


bool KorNewProjectWizardDialog::createProject(KORVINA::Project & project) {
	m_projectTemplate.reset(new KORVINA::Project(project));
	m_createdProject.reset();
	const int result = Panelo::Dialogs::exec(*this);
	m_projectTemplate.reset();
	if (result != QDialog::Accepted || m_createdProject == nullptr)
		return false;
	project = *m_createdProject;
	m_createdProject.reset();
	return true;
}


bool KorNewProjectWizardDialog::validateCurrentPage() {
	if (!QWizard::validateCurrentPage())
		return false;
	if (nextId() != -1 || m_projectTemplate == nullptr)
		return true;
	// Finish: the project is made while the wizard is still open, so that a failing step (a
	// grid that cannot be discretised, a climate model that cannot be made) is reported here
	// and the user can go back and correct the answers
	std::unique_ptr<KORVINA::Project> project(new KORVINA::Project(*m_projectTemplate));
	bool failed = true;
	QString error;
	try {
		fillProject(*project);
		failed = false;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		error = QString::fromStdString(ex.messageStackText());
	}
	catch (std::exception & ex) {
		error = QString::fromStdString(ex.what());
	}
	if (failed) {
		Panelo::Dialogs::critical(this, tr("Project creation failed"),
			tr("The project cannot be created from these settings:\n%1").arg(error));
		return false;
	}
	m_createdProject = std::move(project);
	return true;
}


void KorNewProjectWizardDialog::fillProject(KORVINA::Project & project) const {
	project.m_comment = m_descriptionPage->description().toStdString();
	m_calculationTypePage->storeInit(project.m_init);
	m_locationPage->storeLocation(project.m_init);
	m_materialsPage->storeMaterials(project.m_materials.m_materials);
	m_geometryPage->storeGeometry(project.m_disc, project.m_assignments.m_assignments, project.m_materials.m_materials);
	// may mirror the grid: the discretisation follows on the final grid
	m_interfacesPage->createInterfaces(project);
	m_geometryPage->createDiscretisation(project.m_disc, project.m_assignments.m_assignments,
		project.m_materials.m_materials);
	m_outputsPage->storeOutputs(project);
	m_assessmentsPage->storeAssessments(project);

	const unsigned int geometryType = field(KorWizardField::GeometryType).toUInt();
	if (isOneDimensionalGeometryType(geometryType)) {
		ZEK::Flag & flag = project.m_init.m_solverSettings.m_flags[KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic];
		flag.set(KORVINA::KeywordList::Keyword("SolverSettings::flag_t",
			KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic), false);
	}
}


bool KorNewProjectWizardDialog::createProjectFromSeed(KORVINA::Project & project, const KorWizardSeed & seed) {
	m_descriptionPage->setDescription(seed.m_description);
	m_calculationTypePage->setFromSeed(seed.m_hygrothermal);
	m_locationPage->setFromSeed(seed.m_noClimateLocation, seed.m_climateLocation);
	m_materialsPage->setFromSeed(seed.m_materials);
	m_geometryPage->setFromSeed(seed.m_geometryType, seed.m_layers);
	m_interfacesPage->setLeftIsOutsidePreset(seed.m_leftIsOutside);
	return createProject(project);
}


void KorNewProjectWizardDialog::onChangedId(int id) {
	fitSubTitle();
	if (page(id) != m_geometryPage || !hasVisitedPage(m_materialsPageId))
		return;
	m_geometryPage->setMaterials(m_materialsPage->materialReferences());
	m_geometryPage->renameLayerMaterials(m_materialsPage->materialNameMap());
}
