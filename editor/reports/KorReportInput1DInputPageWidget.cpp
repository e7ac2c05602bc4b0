/*
 * Builds a preview page whose check boxes switch the report's frames, with two panels of chart
 * options below them. The frame boxes are handed to the preview, while the option boxes write
 * straight to the report settings and announce the change. In the other direction,
 * onSettingsChanged copies the settings into the option boxes with their signals blocked. A panel
 * is shown only while its frame box, Interfaces or Sources, is checked.
 */
#include "KorReportInput1DInputPageWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <Panelo/ReportPreview.h>

#include "KorReportInput1D.h"
#include "KorReportSettings.h"

namespace {

// The object name is a fixed, untranslated key, so a box can be found by it in any language.
QCheckBox * addCheckBox(QVBoxLayout * layout, QWidget * parent, const QString & text, const char * name) {
	QCheckBox * box = new QCheckBox(text, parent);
	box->setObjectName(name);
	layout->addWidget(box);
	return box;
}

/*! A styled panel with an indented vertical layout and a label on top. */
QFrame * addOptionPanel(QVBoxLayout * layout, QWidget * parent, const QString & label, const char * name) {
	QFrame * panel = new QFrame(parent);
	panel->setObjectName(name);
	panel->setFrameShape(QFrame::StyledPanel);
	QVBoxLayout * panelLayout = new QVBoxLayout(panel);
	panelLayout->setContentsMargins(22, 0, 0, 0);
	panelLayout->setSpacing(4);
	panelLayout->addWidget(new QLabel(label, panel));
	layout->addWidget(panel);
	return panel;
}

} // namespace


KorReportInput1DInputPageWidget::KorReportInput1DInputPageWidget(QWidget * parent) :
	Panelo::ReportPreviewPageWidget(parent)
{
	setUp("KorReportInput1DInputPageWidget");
}


// Gives the same page its texts from another translation context. The context is used only while
// the page is built and is not kept.
KorReportInput1DInputPageWidget::KorReportInput1DInputPageWidget(QWidget * parent, const char * translationContext) :
	Panelo::ReportPreviewPageWidget(parent)
{
	setUp(translationContext);
}


void KorReportInput1DInputPageWidget::setUp(const char * context) {
	// The texts are marked for extraction under the fixed context below but looked up under the
	// one passed in. A different context therefore needs its own entries for these strings,
	// otherwise Qt returns the English source text.
	auto text = [context](const char * source) { return QCoreApplication::translate(context, source); };

	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setContentsMargins(8, 8, 8, 8);
	layout->setSpacing(6);
	m_projectInfo = addCheckBox(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Project information")), "checkBoxProjectInformation");
	m_construction = addCheckBox(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Construction view")), "checkBoxConstructionView");
	m_interfaces = addCheckBox(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Interfaces")), "checkBoxInterfaces");
	m_contactConditions = addCheckBox(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Contact conditions")), "checkBoxContactConditions");
	m_initialConditions = addCheckBox(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Initial conditions")), "checkBoxInitialConditions");
	m_solverSettings = addCheckBox(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Solver settings")), "checkBoxSolverSettings");
	m_sources = addCheckBox(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Sources")), "checkBoxSources");
	m_outputs = addCheckBox(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Outputs")), "checkBoxOutputs");

	QFrame * separator = new QFrame(this);
	separator->setFrameShape(QFrame::HLine);
	separator->setFrameShadow(QFrame::Sunken);
	layout->addWidget(separator);

	m_interfaceOptions = addOptionPanel(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Interface options")), "frameInterfaceOptions");
	// The cast holds because addOptionPanel gives each panel a QVBoxLayout; another layout type
	// there would break it here and for the source panel.
	QVBoxLayout * interfaceLayout = static_cast<QVBoxLayout *>(m_interfaceOptions->layout());
	m_outdoorClimateCharts = addCheckBox(interfaceLayout, m_interfaceOptions,
		text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget", "Outdoor climate charts")),
		"checkBoxOutdoorClimateCharts");
	m_wtaIndoorCharts = addCheckBox(interfaceLayout, m_interfaceOptions,
		text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget", "WTA indoor charts")), "checkBoxWTAIndoorCharts");

	m_sourceOptions = addOptionPanel(layout, this, text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget",
		"Source options")), "frameSourceOptions");
	m_sourceClimateCharts = addCheckBox(static_cast<QVBoxLayout *>(m_sourceOptions->layout()), m_sourceOptions,
		text(QT_TRANSLATE_NOOP("KorReportInput1DInputPageWidget", "Source climate charts")),
		"checkBoxSourceClimateCharts");
	layout->addStretch(1);

	// Without a preview the frame boxes switch no frame, but Interfaces and Sources still show and
	// hide their panels. The ids link box and frame, so the order on the page need not follow the
	// report: Solver settings is the sixth box but the second frame.
	if (m_preview != nullptr) {
		m_preview->addFrameCheckBox(m_projectInfo, KorReportInput1D::FrameProjectInfo);
		m_preview->addFrameCheckBox(m_construction, KorReportInput1D::FrameConstruction);
		m_preview->addFrameCheckBox(m_interfaces, KorReportInput1D::FrameInterfaces);
		m_preview->addFrameCheckBox(m_contactConditions, KorReportInput1D::FrameContactConditions);
		m_preview->addFrameCheckBox(m_initialConditions, KorReportInput1D::FrameInitialConditions);
		m_preview->addFrameCheckBox(m_solverSettings, KorReportInput1D::FrameSolverInfo);
		// The box labelled Sources switches the field conditions frame.
		m_preview->addFrameCheckBox(m_sources, KorReportInput1D::FrameFieldConditions);
		m_preview->addFrameCheckBox(m_outputs, KorReportInput1D::FrameOutputs);
	}

	connect(this, &Panelo::ReportPreviewPageWidget::settingsChanged,
			this, &KorReportInput1DInputPageWidget::onSettingsChanged);
	connect(m_interfaces, &QCheckBox::toggled, this, &KorReportInput1DInputPageWidget::onFrameToggled);
	connect(m_sources, &QCheckBox::toggled, this, &KorReportInput1DInputPageWidget::onFrameToggled);
	connect(m_outdoorClimateCharts, &QCheckBox::toggled,
			this, &KorReportInput1DInputPageWidget::onOutdoorClimateChartsToggled);
	connect(m_wtaIndoorCharts, &QCheckBox::toggled, this, &KorReportInput1DInputPageWidget::onWTAIndoorChartsToggled);
	connect(m_sourceClimateCharts, &QCheckBox::toggled,
			this, &KorReportInput1DInputPageWidget::onSourceClimateChartsToggled);

	// the preview sets the frame boxes when it is shown; until then both panels are hidden
	onFrameToggled(false);
}


void KorReportInput1DInputPageWidget::onSettingsChanged() {
	// Settings that are null or of another class leave the boxes and panels as they are.
	const KorReportSettings * settings = dynamic_cast<const KorReportSettings *>(m_reportSettings);
	if (settings == nullptr)
		return;
	{
		// setChecked emits toggled when the state changes; unblocked, that would write the same
		// value back and emit reportSettingsChanged although the user changed nothing. Each
		// blocker lasts to the end of its braces.
		const QSignalBlocker blocker(m_outdoorClimateCharts);
		m_outdoorClimateCharts->setChecked(settings->m_outdoorClimateCharts);
	}
	{
		const QSignalBlocker blocker(m_wtaIndoorCharts);
		m_wtaIndoorCharts->setChecked(settings->m_wtaClimateCharts);
	}
	{
		const QSignalBlocker blocker(m_sourceClimateCharts);
		m_sourceClimateCharts->setChecked(settings->m_sourceClimateCharts);
	}
	onFrameToggled(false);
}


// Both panels are worked out from the boxes themselves, so one slot serves both signals and direct
// calls may pass either value. With Interfaces checked and Sources not, a call with false still
// shows the first panel and hides the second.
void KorReportInput1DInputPageWidget::onFrameToggled(bool /*checked*/) {
	// setHidden rather than setVisible: the page itself may not be shown yet
	m_interfaceOptions->setHidden(!m_interfaces->isChecked());
	m_sourceOptions->setHidden(!m_sources->isChecked());
}


void KorReportInput1DInputPageWidget::onOutdoorClimateChartsToggled(bool checked) {
	KorReportSettings * settings = dynamic_cast<KorReportSettings *>(m_reportSettings);
	if (settings == nullptr)
		return;
	// Stored before the signal, so that a receiver reads the new value.
	settings->m_outdoorClimateCharts = checked;
	emit reportSettingsChanged();
}


void KorReportInput1DInputPageWidget::onWTAIndoorChartsToggled(bool checked) {
	KorReportSettings * settings = dynamic_cast<KorReportSettings *>(m_reportSettings);
	if (settings == nullptr)
		return;
	// This box maps to the member m_wtaClimateCharts, the same one onSettingsChanged reads.
	settings->m_wtaClimateCharts = checked;
	emit reportSettingsChanged();
}


// Like the other two option slots, it does nothing without a KorReportSettings object; the box
// then keeps its new state with nothing stored.
void KorReportInput1DInputPageWidget::onSourceClimateChartsToggled(bool checked) {
	KorReportSettings * settings = dynamic_cast<KorReportSettings *>(m_reportSettings);
	if (settings == nullptr)
		return;
	settings->m_sourceClimateCharts = checked;
	emit reportSettingsChanged();
}
