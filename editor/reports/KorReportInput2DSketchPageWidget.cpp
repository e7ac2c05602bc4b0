/*
 * Edits the stored sketch options of a 2D input report, either through two spin boxes or in a
 * modal sketch dialog. Each refresh copies the settings into the spin boxes, has the report
 * rebuild its frames, makes one button per recorded sketch and then hides the groups left empty. A
 * button leads through the map of sketch keys to the dialog, which is filled with a set-up for the
 * colours and with the stored or default options. Accepted changes are written to the settings
 * before the signal announcing them is emitted.
 */
#include "KorReportInput2DSketchPageWidget.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ReportData.h>
#include <PLANO/Sketch2DDialog.h>
#include <ZEK/Exception.h>

#include "KorReportFrameFunctions.h"
#include "KorReportInput1D.h"
#include "KorReportInput2D.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

namespace {

typedef KorReportInput1D R;

// Number under which the settings keep the construction sketch; the spin boxes and the options
// button all work on this one entry.
const int CONSTRUCTION_SKETCH = 1;

// Returns the box and hands out its inner layout through the reference, because the page later
// needs both: the box to show or hide, the layout to fill with buttons.
QGroupBox * addGroup(QVBoxLayout * layout, QWidget * parent, const QString & title, QVBoxLayout *& groupLayout) {
	QGroupBox * group = new QGroupBox(title, parent);
	groupLayout = new QVBoxLayout(group);
	groupLayout->setContentsMargins(8, 8, 8, 8);
	groupLayout->setSpacing(4);
	layout->addWidget(group);
	return group;
}

/*! The n-th (1-based) name, or an empty text when n selects none. */
QString nthName(const QStringList & names, int n) {
	// With three names, 1 gives names[0] and 3 gives names[2], while 0 and 4 give an empty text,
	// which callers take as having no subject to highlight.
	return n >= 1 && n <= names.size() ? names[n - 1] : QString();
}

} // namespace


// A report that is not a KorReportInput2D fails the cast and leaves m_report null, just as if none
// had been given; no sketch buttons are made then and no dialog opens.
KorReportInput2DSketchPageWidget::KorReportInput2DSketchPageWidget(QWidget * parent, KorReportBase * report,
																   const KORVINA::Project * project) :
	Panelo::ReportPreviewPageWidget(parent),
	m_report(dynamic_cast<KorReportInput2D *>(report)),
	m_project(project)
{
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setContentsMargins(8, 8, 8, 8);
	layout->setSpacing(8);

	m_constructionGroup = new QGroupBox(tr("Construction"), this);
	QVBoxLayout * constructionLayout = new QVBoxLayout(m_constructionGroup);
	QFormLayout * form = new QFormLayout;
	m_scale = new QDoubleSpinBox(m_constructionGroup);
	m_scale->setDecimals(2);
	m_scale->setRange(0.5, 2.0);
	m_scale->setSingleStep(0.1);
	m_scale->setValue(1.0);
	form->addRow(tr("Scale"), m_scale);
	m_labelScale = new QDoubleSpinBox(m_constructionGroup);
	m_labelScale->setDecimals(2);
	m_labelScale->setRange(0.5, 6.0);
	m_labelScale->setSingleStep(0.1);
	m_labelScale->setValue(4.5);
	form->addRow(tr("Label scale"), m_labelScale);
	constructionLayout->addLayout(form);
	m_sketchOptions = new QPushButton(tr("Sketch options"), m_constructionGroup);
	constructionLayout->addWidget(m_sketchOptions);
	layout->addWidget(m_constructionGroup);

	m_interfacesGroup = addGroup(layout, this, tr("Interfaces"), m_interfacesLayout);
	m_contactConditionsGroup = addGroup(layout, this, tr("Contact conditions"), m_contactConditionsLayout);
	m_initialConditionsGroup = addGroup(layout, this, tr("Initial conditions"), m_initialConditionsLayout);
	m_sourcesGroup = addGroup(layout, this, tr("Sources"), m_sourcesLayout);
	m_outputsGroup = addGroup(layout, this, tr("Outputs"), m_outputsLayout);
	layout->addStretch(1);

	connect(this, &Panelo::ReportPreviewPageWidget::settingsChanged,
			this, &KorReportInput2DSketchPageWidget::onSettingsChanged);
	connect(m_sketchOptions, &QPushButton::clicked, this, &KorReportInput2DSketchPageWidget::onOpenConstructionSketchDialog);
	// Connected only after the starting values 1.0 and 4.5 are set, so that these do not reach the
	// slots and overwrite stored options.
	connect(m_scale, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
			this, &KorReportInput2DSketchPageWidget::onSketchScaleChanged);
	connect(m_labelScale, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
			this, &KorReportInput2DSketchPageWidget::onSketchLabelScaleChanged);
}


KorReportSettings * KorReportInput2DSketchPageWidget::korSettings() const {
	// Gives null for settings of another class as well as for a null pointer, so callers must
	// allow for it.
	return dynamic_cast<KorReportSettings *>(m_reportSettings);
}


// The construction frame yields null because its group is laid out by hand. The ids handled here
// must match those in groupLayout and in the id lists of updateSketchButtons and
// updateGroupVisibility, which use the results without a null test.
QGroupBox * KorReportInput2DSketchPageWidget::groupBox(int frameId) const {
	switch (frameId) {
		case R::FrameInterfaces:			return m_interfacesGroup;
		case R::FrameContactConditions:		return m_contactConditionsGroup;
		case R::FrameInitialConditions:		return m_initialConditionsGroup;
		case R::FrameFieldConditions:		return m_sourcesGroup;
		case R::FrameOutputs:				return m_outputsGroup;
		default:							return nullptr;
	}
}


QVBoxLayout * KorReportInput2DSketchPageWidget::groupLayout(int frameId) const {
	switch (frameId) {
		case R::FrameInterfaces:			return m_interfacesLayout;
		case R::FrameContactConditions:		return m_contactConditionsLayout;
		case R::FrameInitialConditions:		return m_initialConditionsLayout;
		case R::FrameFieldConditions:		return m_sourcesLayout;
		case R::FrameOutputs:				return m_outputsLayout;
		default:							return nullptr;
	}
}


void KorReportInput2DSketchPageWidget::showEvent(QShowEvent * event) {
	Panelo::ReportPreviewPageWidget::showEvent(event);
	// Brings the buttons up to date with a project that was changed while the page was hidden.
	onSettingsChanged();
}


void KorReportInput2DSketchPageWidget::onSettingsChanged() {
	const KorReportSettings * settings = korSettings();
	if (settings == nullptr || m_report == nullptr || m_project == nullptr)
		return;
	const PLANO::ConstructionViewSettings s = settings->sketch2D(R::FrameConstruction, CONSTRUCTION_SKETCH);
	{
		// Unblocked, setValue would run onSketchScaleChanged and store a value the user never
		// entered. The box also limits what it shows: a stored factor of 3.0 appears as 2.0 but
		// stays 3.0 in the settings until the box is edited.
		const QSignalBlocker blocker(m_scale);
		m_scale->setValue(s.m_reportScaleFactor);
	}
	{
		const QSignalBlocker blocker(m_labelScale);
		m_labelScale->setValue(s.m_reportLabelScaleFactor);
	}
	// The buttons come first, because the visibility of a group depends on how many its layout
	// holds.
	updateSketchButtons();
	updateGroupVisibility();
}


void KorReportInput2DSketchPageWidget::onSketchScaleChanged(double value) {
	KorReportSettings * settings = korSettings();
	if (settings == nullptr)
		return;
	// The options are stored as a whole, so the current ones are read, one member is changed and
	// all are written back; starting from fresh options would lose what was set in the dialog.
	PLANO::ConstructionViewSettings s = settings->sketch2D(R::FrameConstruction, CONSTRUCTION_SKETCH);
	s.m_reportScaleFactor = value;
	settings->setSketch2D(R::FrameConstruction, CONSTRUCTION_SKETCH, s);
	emit reportSettingsChanged();
}


void KorReportInput2DSketchPageWidget::onSketchLabelScaleChanged(double value) {
	KorReportSettings * settings = korSettings();
	if (settings == nullptr)
		return;
	PLANO::ConstructionViewSettings s = settings->sketch2D(R::FrameConstruction, CONSTRUCTION_SKETCH);
	s.m_reportLabelScaleFactor = value;
	settings->setSketch2D(R::FrameConstruction, CONSTRUCTION_SKETCH, s);
	emit reportSettingsChanged();
}


void KorReportInput2DSketchPageWidget::onOpenConstructionSketchDialog() {
	openSketchDialog(R::FrameConstruction, CONSTRUCTION_SKETCH);
}


void KorReportInput2DSketchPageWidget::onDynamicSketchButtonClicked() {
	QPushButton * button = qobject_cast<QPushButton *>(sender());
	// A sender that is no button gives a null key, which is never in the map, so the call ends
	// without opening a dialog.
	const auto it = m_sketchButtons.find(button);
	if (it == m_sketchButtons.end())
		return;
	// copied: the dialog's repaint may rebuild the buttons
	const SketchKey key = it->second;
	openSketchDialog(key.first, key.second);
}


void KorReportInput2DSketchPageWidget::clearLayout(QLayout * layout) {
	// takeAt passes ownership of the item to the caller. Deleting a widget's item does not delete
	// the widget, so that is done separately; a nested layout is its own item, so it is only
	// emptied here and then goes with the delete below.
	while (QLayoutItem * item = layout->takeAt(0)) {
		if (QWidget * widget = item->widget())
			delete widget;
		else if (QLayout * nested = item->layout())
			clearLayout(nested);
		delete item;
	}
}


void KorReportInput2DSketchPageWidget::updateSketchButtons() {
	if (m_report == nullptr || m_project == nullptr)
		return;
	for (int id : { R::FrameInterfaces, R::FrameContactConditions, R::FrameInitialConditions, R::FrameFieldConditions,
					R::FrameOutputs })
		clearLayout(groupLayout(id));
	// The keys point to the buttons just deleted and must not outlive them.
	m_sketchButtons.clear();

	// the frames, and with them the sketch numbers, are built from the current project
	const Panelo::ReportData1<const KORVINA::Project> data(m_project);
	// Refills the sketch numbers by way of initFrames, so it has to run before the loop below
	// reads them.
	m_report->setReportData(&data);

	const KorReportSettings * settings = korSettings();
	for (const auto & entry : m_report->frameSketchNumbers()) {
		const int frameId = entry.first;
		// This sketch is reached through the fixed options button instead.
		if (frameId == R::FrameConstruction)
			continue;
		if (settings == nullptr || !settings->isFrameActivated(frameId))
			continue;
		QVBoxLayout * layout = groupLayout(frameId);
		if (layout == nullptr)
			continue;
		for (int number : entry.second) {
			// Sketch numbers 1 and 2 of a frame give the buttons "Sketch 1" and "Sketch 2". All
			// share one slot, which tells them apart by the map entry. Adding a button to the
			// layout moves it from the page to the group box.
			QPushButton * button = new QPushButton(tr("Sketch %1").arg(number), this);
			layout->addWidget(button);
			m_sketchButtons[button] = SketchKey(frameId, number);
			connect(button, &QPushButton::clicked, this, &KorReportInput2DSketchPageWidget::onDynamicSketchButtonClicked);
		}
	}
}


void KorReportInput2DSketchPageWidget::updateGroupVisibility() {
	const KorReportSettings * settings = korSettings();
	// Without settings no frame counts as activated, which hides every group.
	auto activated = [settings](int frameId) { return settings != nullptr && settings->isFrameActivated(frameId); };
	m_constructionGroup->setVisible(activated(R::FrameConstruction) || activated(R::FrameInterfaces)
		|| activated(R::FrameContactConditions) || activated(R::FrameInitialConditions)
		|| activated(R::FrameFieldConditions));
	// An activated frame without sketches has an empty layout, and its group stays hidden too.
	for (int id : { R::FrameInterfaces, R::FrameContactConditions, R::FrameInitialConditions, R::FrameFieldConditions,
					R::FrameOutputs })
		groupBox(id)->setVisible(activated(id) && groupLayout(id)->count() > 0);
}


PLANO::ConstructionViewSetup2D KorReportInput2DSketchPageWidget::sketchSetup() const {
	// Dereferences both pointers, so the caller must have checked them, as dialogSetup does.
	return reportSketchDialogSetup(*m_report, *m_project);
}


PLANO::ConstructionViewSetup2D KorReportInput2DSketchPageWidget::dialogSetup(int frameId, int number) const {
	if (m_report == nullptr || m_project == nullptr)
		return PLANO::ConstructionViewSetup2D();
	// Frames without a branch below, such as the initial conditions, get this set-up unchanged.
	PLANO::ConstructionViewSetup2D setup = sketchSetup();
	const KorReportProjectHelper & helper = m_report->projectHelper();
	const KorColorMap interfaceColors = helper.m_interfaceColors.toStdMap();
	const KorColorMap contactColors = helper.m_contactConditionColors.toStdMap();
	if (frameId == R::FrameInterfaces) {
		const QString name = nthName(assignmentReferenceNames(helper.m_assignments, KORVINA::Assignment::AT_Interface),
									 number);
		if (!name.isEmpty())
			setup.setInterfaceColors(grayOutColorsExcept(interfaceColors, name));
		// Done even if the number selects no interface: contact conditions are never the subject
		// of this frame's sketches.
		setup.setContactConditionColors(grayOutColors(contactColors));
	}
	else if (frameId == R::FrameContactConditions) {
		const QString name = nthName(assignmentReferenceNames(helper.m_assignments,
															  KORVINA::Assignment::AT_ContactCondition), number);
		if (!name.isEmpty())
			setup.setContactConditionColors(grayOutColorsExcept(contactColors, name));
		setup.setInterfaceColors(grayOutColors(interfaceColors));
	}
	else if (frameId == R::FrameOutputs) {
		// Grouped with the same arguments as in sketchSettings, so that a number means the same
		// group in the colours and in the options.
		const std::vector<OutputAssignmentGroup> groups =
			groupOutputAssignments(helper.m_assignments, m_project->m_disc, false);
		if (number >= 1 && number <= static_cast<int>(groups.size())) {
			const QStringList & names = groups[static_cast<std::size_t>(number - 1)].first;
			KorColorMap outputColors = helper.m_outputColors.toStdMap();
			// The lookup below relies on the grey map having the same keys. With outputs A, B and
			// C and a group of A and B, only C takes its grey colour.
			const KorColorMap grey = grayOutColors(outputColors);
			for (auto & entry : outputColors) {
				if (!names.contains(entry.first))
					entry.second = grey.at(entry.first);
			}
			setup.setOutputColors(outputColors);
		}
	}
	return setup;
}


PLANO::ConstructionViewSettings KorReportInput2DSketchPageWidget::sketchSettings(int frameId, int number) const {
	KorReportSettings * settings = korSettings();
	// Stored options win outright; the highlighting below only shapes the defaults of a sketch
	// that has none stored.
	if (settings != nullptr && settings->hasSketch2D(frameId, number))
		return settings->sketch2D(frameId, number);
	if (m_report == nullptr || m_project == nullptr)
		return PLANO::ConstructionViewSettings();

	// The highlight functions work on this whole data object, but only its settings are returned.
	// If the number selects no subject, the defaults are returned without highlighting.
	PLANO::Sketch2DData data = reportSketchData2D(m_report, settings, frameId, number);
	const KorReportProjectHelper & helper = m_report->projectHelper();
	auto name = [&](KORVINA::Assignment::type_t type) {
		return nthName(assignmentReferenceNames(helper.m_assignments, type), number);
	};
	QString subject;
	switch (frameId) {
		case R::FrameInterfaces:
			subject = name(KORVINA::Assignment::AT_Interface);
			if (!subject.isEmpty())
				highlightInterface(data, helper.m_interfaceColors.toStdMap(), subject);
			break;
		case R::FrameContactConditions:
			subject = name(KORVINA::Assignment::AT_ContactCondition);
			if (!subject.isEmpty())
				highlightContactCondition(data, helper.m_contactConditionColors.toStdMap(), subject);
			break;
		case R::FrameInitialConditions:
			subject = name(KORVINA::Assignment::AT_InitialCondition);
			if (!subject.isEmpty())
				highlightInitialCondition(data, helper.m_initialConditionColors.toStdMap(), subject);
			break;
		case R::FrameFieldConditions:
			subject = name(KORVINA::Assignment::AT_FieldCondition);
			if (!subject.isEmpty())
				highlightFieldCondition(data, helper.m_fieldConditionColors.toStdMap(), subject);
			break;
		case R::FrameOutputs: {
			const std::vector<OutputAssignmentGroup> groups =
				groupOutputAssignments(helper.m_assignments, m_project->m_disc, false);
			if (number < 1 || number > static_cast<int>(groups.size()))
				break;
			const QStringList & names = groups[static_cast<std::size_t>(number - 1)].first;
			PLANO::ObjectVisibilities & visibilities = data.m_settings.m_viewProperties.m_objectVisibilities;
			materialsOnlyVisibilities(visibilities);
			// Set after the call above, which works on the same visibilities and could otherwise
			// override it.
			visibilities.m_outputs = 0;
			std::map<QString, PLANO::AreaStyle> styles;
			// Every output gets a style, but only those of the chosen group are visible: for a
			// group of A and B, the style of C is present and switched off.
			for (auto it = helper.m_outputColors.begin(); it != helper.m_outputColors.end(); ++it) {
				PLANO::AreaStyle style;
				style.m_color = it.value();
				style.m_alpha = 120;
				style.m_brush = Qt::BDiagPattern;
				style.m_visible = names.contains(it.key());
				styles[it.key()] = style;
			}
			data.m_settings.m_outputStyles = styles;
			break;
		}
		default:
			break;
	}
	return data.m_settings;
}


void KorReportInput2DSketchPageWidget::openSketchDialog(int frameId, int number) {
	if (m_report == nullptr || m_project == nullptr)
		return;
	PLANO::Sketch2DDialog dialog(nullptr);
	dialog.setData(dialogSetup(frameId, number));
	dialog.setSettings(sketchSettings(frameId, number));
	dialog.setSidePanelVisible(false);
	// Cancelling leaves the settings untouched and emits nothing.
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
		return;
	KorReportSettings * settings = korSettings();
	if (settings == nullptr)
		return;
	// From here on sketchSettings finds stored options for this sketch and no longer works out
	// defaults.
	settings->setSketch2D(frameId, number, dialog.settings());
	emit reportSettingsChanged();
}
