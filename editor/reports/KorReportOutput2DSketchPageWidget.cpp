/*
 * Lets the user edit how two sketches of the 2D report are drawn, by spin boxes for the
 * construction sketch and by a dialog for either sketch. The settings object holds the state: each
 * slot fetches a sketch by frame id and number, changes a local copy, stores it back and emits
 * reportSettingsChanged. In the other direction, onSettingsChanged fills the boxes and hides the
 * controls of frames that are switched off. Signals are blocked while the boxes are filled, so
 * showing a value does not store it.
 */
#include "KorReportOutput2DSketchPageWidget.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <KORVINA/Project.h>
#include <PLANO/ConstructionViewSetup2D.h>
#include <PLANO/Sketch2DDialog.h>
#include <Panelo/Dialogs.h>

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"
#include "KorReportOutput2D.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

namespace {

/*! The construction sketch of the report: frame 4, sketch 1. */
const int CONSTRUCTION_FRAME = KorReportOutput2D::FrameConstruction;
/*! The frost-assessment sketch: frame 10, sketch 1. */
const int FROST_FRAME = KorReportOutput2D::FrameFrostRisk;
const int SKETCH_NUMBER = 1;

// The range limits what the box can show: a stored factor of 0.3 appears as 0.5. Because
// showScales blocks the signals, the limited value is not written back by itself.
QDoubleSpinBox * scaleBox(QWidget * parent, double maximum, double value, const QString & toolTip) {
	QDoubleSpinBox * box = new QDoubleSpinBox(parent);
	box->setDecimals(2);
	box->setRange(0.5, maximum);
	box->setSingleStep(0.1);
	box->setValue(value);
	box->setToolTip(toolTip);
	return box;
}

} // namespace


KorReportOutput2DSketchPageWidget::KorReportOutput2DSketchPageWidget(QWidget * preview, KorReportBase * report,
	const KORVINA::Project * project) :
	Panelo::ReportPreviewPageWidget(preview),
	m_report(report),
	m_project(project)
{
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setContentsMargins(8, 8, 8, 8);
	layout->setSpacing(8);

	m_constructionControls = new QWidget(this);
	QGridLayout * grid = new QGridLayout(m_constructionControls);
	grid->setContentsMargins(8, 8, 8, 8);
	grid->setHorizontalSpacing(6);
	grid->setVerticalSpacing(4);
	m_constructionOptions = new QPushButton(tr("Sketch options"), m_constructionControls);
	grid->addWidget(m_constructionOptions, 0, 0, 1, 2);
	grid->addWidget(new QLabel(tr("Scale"), m_constructionControls), 1, 0);
	// The start values 1.0 and 4.5 are set before the signals are connected, so they reach no
	// slot; showScales replaces them with the stored factors.
	m_scale = scaleBox(m_constructionControls, 2, 1.0, tr("Scale factor for 2D sketch size in report output."));
	grid->addWidget(m_scale, 1, 1);
	grid->addWidget(new QLabel(tr("Label scale"), m_constructionControls), 2, 0);
	m_labelScale = scaleBox(m_constructionControls, 6, 4.5, tr("Scale factor for measurement-chain labels in report output."));
	grid->addWidget(m_labelScale, 2, 1);
	layout->addWidget(m_constructionControls);

	QFrame * line = new QFrame(this);
	line->setFrameShape(QFrame::HLine);
	line->setFrameShadow(QFrame::Sunken);
	layout->addWidget(line);

	m_frostGroup = new QGroupBox(tr("Frost assessment sketch"), this);
	QVBoxLayout * frostLayout = new QVBoxLayout(m_frostGroup);
	frostLayout->setContentsMargins(8, 8, 8, 8);
	frostLayout->setSpacing(4);
	m_frostOptions = new QPushButton(tr("Sketch options"), m_frostGroup);
	frostLayout->addWidget(m_frostOptions);
	layout->addWidget(m_frostGroup);
	layout->addStretch(1);

	connect(this, &Panelo::ReportPreviewPageWidget::settingsChanged, this, &KorReportOutput2DSketchPageWidget::onSettingsChanged);
	connect(m_constructionOptions, &QPushButton::clicked, this, &KorReportOutput2DSketchPageWidget::onConstructionSketchOptionsClicked);
	connect(m_frostOptions, &QPushButton::clicked, this, &KorReportOutput2DSketchPageWidget::onFrostSketchOptionsClicked);
	connect(m_scale, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &KorReportOutput2DSketchPageWidget::onSketchScaleChanged);
	connect(m_labelScale, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &KorReportOutput2DSketchPageWidget::onSketchLabelScaleChanged);
}


// Returns null if no settings are set or they have another type, so each slot tests the result
// before using it.
KorReportSettings * KorReportOutput2DSketchPageWidget::settings() const {
	return dynamic_cast<KorReportSettings *>(m_reportSettings);
}


// Reads the settings again on showing, so that frames switched or factors changed while the page
// was hidden are taken into account.
void KorReportOutput2DSketchPageWidget::showEvent(QShowEvent * event) {
	Panelo::ReportPreviewPageWidget::showEvent(event);
	onSettingsChanged();
}


void KorReportOutput2DSketchPageWidget::showScales(const PLANO::ConstructionViewSettings & s) {
	// Without the blockers, setValue would run the scale slots, which store the sketch and request
	// a new layout. They end with this function.
	const QSignalBlocker blockScale(m_scale);
	const QSignalBlocker blockLabels(m_labelScale);
	m_scale->setValue(s.m_reportScaleFactor);
	m_labelScale->setValue(s.m_reportLabelScaleFactor);
}


void KorReportOutput2DSketchPageWidget::onSettingsChanged() {
	KorReportSettings * s = settings();
	if (s == nullptr)
		return;
	showScales(s->sketch2D(CONSTRUCTION_FRAME, SKETCH_NUMBER));
	m_constructionControls->setVisible(s->isFrameActivated(CONSTRUCTION_FRAME));
	m_frostGroup->setVisible(s->isFrameActivated(FROST_FRAME));
}


void KorReportOutput2DSketchPageWidget::onSketchScaleChanged(double value) {
	KorReportSettings * s = settings();
	if (s == nullptr)
		return;
	// The whole sketch is fetched, one field changed and the whole stored again, so the label
	// scale and the dialog's options survive.
	PLANO::ConstructionViewSettings sketch = s->sketch2D(CONSTRUCTION_FRAME, SKETCH_NUMBER);
	sketch.m_reportScaleFactor = value;
	s->setSketch2D(CONSTRUCTION_FRAME, SKETCH_NUMBER, sketch);
	emit reportSettingsChanged();
}


void KorReportOutput2DSketchPageWidget::onSketchLabelScaleChanged(double value) {
	KorReportSettings * s = settings();
	if (s == nullptr)
		return;
	// Same pattern as for the scale: setting 5.0 here changes the label factor only and keeps the
	// sketch scale.
	PLANO::ConstructionViewSettings sketch = s->sketch2D(CONSTRUCTION_FRAME, SKETCH_NUMBER);
	sketch.m_reportLabelScaleFactor = value;
	s->setSketch2D(CONSTRUCTION_FRAME, SKETCH_NUMBER, sketch);
	emit reportSettingsChanged();
}


// Dereferences both pointers, so callers must have tested m_report and m_project; both dialog
// slots do so.
PLANO::ConstructionViewSetup2D KorReportOutput2DSketchPageWidget::sketchSetup() const {
	return reportSketchDialogSetup(*m_report, *m_project);
}


// The settings argument works both ways: it fills the dialog and is overwritten only on
// acceptance. After a cancel it is unchanged and the result is false.
bool KorReportOutput2DSketchPageWidget::runSketchDialog(const PLANO::ConstructionViewSetup2D & setup,
	PLANO::ConstructionViewSettings & sketchSettings)
{
	PLANO::Sketch2DDialog dialog(this);
	dialog.setData(setup);
	dialog.setSettings(sketchSettings);
	dialog.setSidePanelVisible(false);
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
		return false;
	sketchSettings = dialog.settings();
	return true;
}


void KorReportOutput2DSketchPageWidget::onConstructionSketchOptionsClicked() {
	KorReportSettings * s = settings();
	if (s == nullptr || m_report == nullptr || m_project == nullptr)
		return;
	// The dialog works on this local copy, so a cancel leaves the stored sketch as it was.
	PLANO::ConstructionViewSettings sketch = s->sketch2D(CONSTRUCTION_FRAME, SKETCH_NUMBER);
	if (!runSketchDialog(sketchSetup(), sketch))
		return;
	s->setSketch2D(CONSTRUCTION_FRAME, SKETCH_NUMBER, sketch);
	// The accepted settings carry the scale factors too, so the boxes are brought into line; with
	// signals blocked, only the one emit below follows.
	showScales(sketch);
	emit reportSettingsChanged();
}


void KorReportOutput2DSketchPageWidget::onFrostSketchOptionsClicked() {
	KorReportSettings * s = settings();
	if (s == nullptr || m_report == nullptr || m_project == nullptr)
		return;
	// Until the user has accepted the dialog once, there may be no stored frost sketch; the dialog
	// then starts from the settings that the report helper supplies for this frame.
	PLANO::ConstructionViewSettings sketch = s->hasSketch2D(FROST_FRAME, SKETCH_NUMBER)
		? s->sketch2D(FROST_FRAME, SKETCH_NUMBER)
		: reportSketchData2D(m_report, s, FROST_FRAME, SKETCH_NUMBER).m_settings;
	sketch.m_viewProperties.m_objectVisibilities.m_outputs = 2;
	if (!runSketchDialog(sketchSetup(), sketch))
		return;
	// Set again after the dialog, because acceptance replaces the whole settings object, including
	// the value set before it was opened.
	sketch.m_viewProperties.m_objectVisibilities.m_outputs = 2;
	s->setSketch2D(FROST_FRAME, SKETCH_NUMBER, sketch);
	emit reportSettingsChanged();
}
