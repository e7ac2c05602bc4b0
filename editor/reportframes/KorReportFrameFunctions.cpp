/*
 * Supplies the data behind report frames: it picks and groups assignments by name or place, adds
 * up grid steps and assembles the data of 2D sketches. The functions share no state of their own;
 * they work on their arguments, the report and the application settings. For a sketch,
 * reportSketchData2D() builds the complete data first, and one of the highlight functions may then
 * narrow it to a single named definition. The reverse order would lose the highlighting, because
 * the highlight functions overwrite visibilities, colours or styles that are already in the data.
 */
#include "KorReportFrameFunctions.h"

#include <algorithm>
#include <set>

#include <KORVINA/Disc.h>
#include <KORVINA/Project.h>

#include "KorReportBase.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

namespace {

/*! Qt's backward diagonal hatching (Qt::BDiagPattern). */
const int HIGHLIGHT_BRUSH_STYLE = 12;
const int HIGHLIGHT_ALPHA = 120;

// Guards the direct indexing of KorAssignmentLists, whose operator[] does no range check.
bool isValidTypeIndex(int typeIndex) {
	return typeIndex >= 0 && typeIndex < KORVINA::Assignment::NUM_AT;
}

/*! True when an element assignment spans the whole x-y grid. */
bool coversWholeConstruction(const KORVINA::Assignment & assignment, const KORVINA::Disc & disc) {
	if (assignment.m_location != KORVINA::Assignment::AL_Element)
		return false;
	const std::size_t xCount = disc.XSteps.m_data.size();
	const std::size_t yCount = disc.YSteps.m_data.size();
	// For an empty step list, count - 1 would wrap to the largest std::size_t, so an empty grid
	// counts as not covered.
	if (xCount == 0 || yCount == 0)
		return false;
	// Range indices are inclusive: a grid of 5 columns and 3 rows is covered by left 0, right 4,
	// bottom 0 and top 2.
	const KORVINA::Range & range = assignment.m_range;
	return range.m_left == 0 && range.m_bottom == 0
		&& range.m_right == xCount - 1 && range.m_top == yCount - 1;
}

std::map<QString, PLANO::AreaStyle> highlightedAreaStyles(const KorColorMap & colors, const QString & name) {
	std::map<QString, PLANO::AreaStyle> styles;
	for (const auto & entry : colors) {
		PLANO::AreaStyle style;
		style.m_color = entry.second;
		style.m_alpha = HIGHLIGHT_ALPHA;
		style.m_brush = HIGHLIGHT_BRUSH_STYLE;
		// Other definitions get an explicit invisible style instead of being left out. A name that
		// is not in the map therefore yields only invisible styles.
		style.m_visible = entry.first == name;
		styles[entry.first] = style;
	}
	return styles;
}

} // namespace


// Signed bounds let a caller pass last = -1 for "nothing before the first element". With steps
// 0.1, 0.2, 0.3 the bounds 0 and 1 give 0.3, while 0 and -1 give 0.
double sumOfSteps(const std::vector<double> & steps, long long first, long long last) {
	double sum = 0;
	first = std::max(first, 0LL);
	// The size is cast before 1 is subtracted, so an empty list gives -1 and the loop does not
	// run.
	last = std::min(last, static_cast<long long>(steps.size()) - 1);
	for (long long i = first; i <= last; ++i)
		sum += steps[static_cast<std::size_t>(i)];
	return sum;
}


QStringList assignmentReferenceNames(const KorAssignmentLists & assignments, int typeIndex) {
	if (!isValidTypeIndex(typeIndex))
		return QStringList();
	// The set drops duplicates: a name used by three assignments is listed once.
	std::set<QString> names;
	for (const KORVINA::Assignment & assignment : assignments[typeIndex]) {
		if (!assignment.m_reference.empty())
			names.insert(QString::fromStdString(assignment.m_reference));
	}
	QStringList result;
	for (const QString & name : names)
		result.append(name);
	result.sort(Qt::CaseSensitive);
	return result;
}


std::vector<KORVINA::Assignment> assignmentsWithReference(const KorAssignmentLists & assignments, int typeIndex,
														  const QString & name)
{
	std::vector<KORVINA::Assignment> result;
	if (!isValidTypeIndex(typeIndex))
		return result;
	// An empty name selects the assignments without a reference; they are not filtered out here.
	for (const KORVINA::Assignment & assignment : assignments[typeIndex]) {
		if (QString::fromStdString(assignment.m_reference) == name)
			result.push_back(assignment);
	}
	return result;
}


// The separators keep neighbouring numbers apart: without them 1, 12 and 11, 2 would both read
// 112. Coordinates enter with 16 significant digits, so values that differ only beyond that share
// a key.
QString outputAssignmentLocationKey(const KORVINA::Assignment & assignment) {
	const KORVINA::Range & range = assignment.m_range;
	return QString("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
		.arg(static_cast<int>(assignment.m_location))
		.arg(static_cast<quint32>(range.m_left))
		.arg(static_cast<quint32>(range.m_right))
		.arg(static_cast<quint32>(range.m_bottom))
		.arg(static_cast<quint32>(range.m_top))
		.arg(static_cast<quint32>(range.m_back))
		.arg(static_cast<quint32>(range.m_front))
		.arg(assignment.m_x, 0, 'g', 16)
		.arg(assignment.m_y, 0, 'g', 16)
		.arg(assignment.m_z, 0, 'g', 16);
}


bool outputGroupLessThan(const OutputAssignmentGroup & a, const OutputAssignmentGroup & b) {
	return a.first.join("|") < b.first.join("|");
}


std::vector<OutputAssignmentGroup> groupOutputAssignments(const KorAssignmentLists & assignments,
														  const KORVINA::Disc & disc, bool wholeConstruction)
{
	std::map<QString, OutputAssignmentGroup> groups;
	for (const KORVINA::Assignment & assignment : assignments[KORVINA::Assignment::AT_Output]) {
		if (assignment.m_reference.empty())
			continue;
		// A named assignment passes this test for exactly one value of wholeConstruction, so the
		// two calls together list it once.
		if (coversWholeConstruction(assignment, disc) != wholeConstruction)
			continue;
		// The first assignment at a place creates its group; later ones with the same key join it.
		OutputAssignmentGroup & group = groups[outputAssignmentLocationKey(assignment)];
		group.second.push_back(assignment);
		const QString name = QString::fromStdString(assignment.m_reference);
		// Only the name list is free of duplicates. Outputs T, RH and T at one place give two
		// names but three assignments.
		if (!group.first.contains(name, Qt::CaseSensitive))
			group.first.append(name);
	}
	std::vector<OutputAssignmentGroup> result;
	result.reserve(groups.size());
	for (auto & entry : groups) {
		// The names are sorted before the groups are compared, because the comparison joins them
		// in list order: T, RH and RH, T would otherwise count as different.
		entry.second.first.sort(Qt::CaseSensitive);
		result.push_back(entry.second);
	}
	// groups with equal names keep the order of their location keys
	std::stable_sort(result.begin(), result.end(), outputGroupLessThan);
	return result;
}


KorColorMap grayOutColorsExcept(const KorColorMap & colors, const QString & name) {
	KorColorMap result(colors);
	for (auto & entry : result) {
		if (entry.first == name)
			continue;
		const QRgb rgb = entry.second.rgb();
		// The weights add up to 32 and the shift divides by 32, so white stays 255 while pure red
		// becomes 2805 >> 5 = 87. The new colour is opaque, whatever alpha the old one had.
		const int gray = (11 * qRed(rgb) + 16 * qGreen(rgb) + 5 * qBlue(rgb)) >> 5;
		entry.second = QColor(gray, gray, gray, 255);
	}
	return result;
}


KorColorMap grayOutColors(const KorColorMap & colors) {
	KorColorMap result(colors);
	for (auto & entry : result) {
		const QRgb rgb = entry.second.rgb();
		// Same weighting as in grayOutColorsExcept(): pure green gives 4080 >> 5 = 127 and pure
		// blue 1275 >> 5 = 39.
		const int gray = (11 * qRed(rgb) + 16 * qGreen(rgb) + 5 * qBlue(rgb)) >> 5;
		entry.second = QColor(gray, gray, gray, 255);
	}
	return result;
}


PLANO::ConstructionViewSetup2D reportSketchDialogSetup(const KorReportBase & report, const KORVINA::Project & project) {
	PLANO::ConstructionViewSetup2D setup(&project, true);
	const KorReportProjectHelper & helper = report.projectHelper();
	setup.setInterfaceColors(helper.m_interfaceColors.toStdMap());
	setup.setContactConditionColors(helper.m_contactConditionColors.toStdMap());
	setup.setInitialConditionColors(helper.m_initialConditionColors.toStdMap());
	setup.setFieldConditionColors(helper.m_fieldConditionColors.toStdMap());
	setup.setOutputColors(helper.m_outputColors.toStdMap());
	const KorSettings * appSettings = KorSettings::instance();
	// Quantities are looked up in the application settings; without them the set-up keeps its
	// colours but has no output labels.
	if (appSettings == nullptr)
		return setup;
	for (const KORVINA::OutputFile & output : project.m_outputs.m_outputFiles) {
		try {
			// The lookup comes before both writes, so if it throws, neither map gets an entry for
			// this output and the loop goes on with the next one.
			const ZEK::Quantity & quantity = appSettings->m_quantityManager.firstQuantityWithName(output.m_quantity);
			const QString name = QString::fromStdString(output.m_name);
			setup.m_outputQuantityNames[name] = QString::fromStdString(quantity.m_name);
			setup.m_outputQuantityUnits[name] = QString::fromStdString(quantity.m_defaultUnit.name());
		}
		catch (std::exception &) {
			// an output of an unknown quantity gets no label
		}
	}
	return setup;
}


// The report must not be null, but its project and the settings may be: the affected parts of the
// data then keep their defaults.
PLANO::Sketch2DData reportSketchData2D(KorReportBase * report, KorReportSettings * settings, int frameType,
									   int sketchNumber)
{
	PLANO::Sketch2DData data;
	const KORVINA::Project * project = report->project();
	if (project != nullptr)
		data.m_setup.setProject(project);
	const KorReportProjectHelper & helper = report->projectHelper();
	data.m_setup.setInterfaceColors(helper.m_interfaceColors.toStdMap());
	data.m_setup.setContactConditionColors(helper.m_contactConditionColors.toStdMap());
	data.m_setup.setInitialConditionColors(helper.m_initialConditionColors.toStdMap());
	data.m_setup.setFieldConditionColors(helper.m_fieldConditionColors.toStdMap());
	data.m_setup.setOutputColors(helper.m_outputColors.toStdMap());
	data.m_pageScale = report->m_pixelPerMM;
	if (settings != nullptr)
		data.m_settings = settings->sketch2D(frameType, sketchNumber);
	// The lists come from the report's helper, so they are filled in even when there is no
	// project.
	for (int i = 0; i < KORVINA::Assignment::NUM_AT; ++i)
		data.m_setup.m_assignments[i] = helper.m_assignments[static_cast<std::size_t>(i)];
	return data;
}


// Resets all six kinds, so a highlight function must call it before it sets its own kind to 0;
// called afterwards, it would hide that kind again.
void materialsOnlyVisibilities(PLANO::ObjectVisibilities & visibilities) {
	visibilities.m_materials = 1;
	visibilities.m_interfaces = 2;
	visibilities.m_contactConditions = 2;
	visibilities.m_initialConditions = 2;
	visibilities.m_fieldConditions = 2;
	visibilities.m_outputs = 2;
}


void highlightContactCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name) {
	PLANO::ObjectVisibilities & visibilities = data.m_settings.m_viewProperties.m_objectVisibilities;
	materialsOnlyVisibilities(visibilities);
	visibilities.m_contactConditions = 0;
	// Replaces the contact condition colours already in the set-up. The other conditions stay in
	// the sketch, but in grey.
	data.m_setup.setContactConditionColors(grayOutColorsExcept(colors, name));
}


void highlightFieldCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name) {
	PLANO::ObjectVisibilities & visibilities = data.m_settings.m_viewProperties.m_objectVisibilities;
	materialsOnlyVisibilities(visibilities);
	visibilities.m_fieldConditions = 0;
	// Works through area styles, not colours: the colour map of the set-up stays as it is, and the
	// styles make only the named source visible.
	data.m_settings.m_sourceStyles = highlightedAreaStyles(colors, name);
}


void highlightInitialCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name) {
	PLANO::ObjectVisibilities & visibilities = data.m_settings.m_viewProperties.m_objectVisibilities;
	materialsOnlyVisibilities(visibilities);
	visibilities.m_initialConditions = 0;
	data.m_settings.m_initialStyles = highlightedAreaStyles(colors, name);
}


void highlightInterface(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name) {
	PLANO::ObjectVisibilities & visibilities = data.m_settings.m_viewProperties.m_objectVisibilities;
	materialsOnlyVisibilities(visibilities);
	visibilities.m_interfaces = 0;
	// As with contact conditions, the emphasis lies in the colours alone; a name missing from the
	// map leaves all interfaces grey.
	data.m_setup.setInterfaceColors(grayOutColorsExcept(colors, name));
}
