/*
 * Writes the section of one initial condition into a frame: heading, for 1D constructions a
 * drawing with the assigned range marked, and a one-row table with the initial value.
 * addInitialCondition() appends these in order and takes the table texts from valueTexts(), which
 * chooses label, unit and scaling by the kind of condition. The items refer to the members of this
 * object, so one object serves one section: a second call would change the texts behind items
 * already added.
 */
#include "KorReportFrameInitialConditionHelper.h"

#include <QPen>

#include <KORVINA/Assignment.h>
#include <KORVINA/InitialCond.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <ZEK/Unit.h>

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"
#include "KorReportSettings.h"

namespace {

// Equals Qt::AlignHCenter (4) plus Qt::AlignVCenter (128).
const int ALIGN_CENTER = 132;

} // namespace


KorReportFrameInitialConditionHelper::KorReportFrameInitialConditionHelper(KorReportBase * report,
																		   QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument),
	m_heading(textDocument),
	m_viewHelper(report, textDocument),
	m_table(textDocument, true, QSize(), nullptr)
{
}


void KorReportFrameInitialConditionHelper::addInitialCondition(const KORVINA::InitialCond & condition,
															   const KORVINA::Assignment & assignment,
															   Panelo::ReportFrameBase * frame, QPaintDevice * device,
															   double width, bool splitAfter, const QString & number)
{
	const double spacing = m_report->m_textProperties.m_h1.descent;
	// The headings are HTML, so a name containing "<" or "&" has to be escaped to appear
	// literally.
	const QString name = QString::fromStdString(condition.m_name).toHtmlEscaped();
	if (number.isEmpty())
		m_heading.setText(tr("<h3>Initial condition: %1</h3>").arg(name));
	else
		m_heading.setText(tr("<h3>%1 - Initial condition: %2</h3>").arg(number.toHtmlEscaped(), name));
	frame->addItem(new Panelo::ReportFrameItemTextFrame(&m_heading, device, width, spacing, 0, false));

	const KorReportProjectHelper & helper = m_report->projectHelper();
	const int type = helper.m_constructionType;
	if (type == KorReportProjectHelper::Construction1DX || type == KorReportProjectHelper::Construction1DY) {
		const bool horizontal = type == KorReportProjectHelper::Construction1DX;
		// The range runs along x for Construction1DX and along y for Construction1DY; the other
		// pair of indices is not used.
		const long long first = horizontal ? assignment.m_range.m_left : assignment.m_range.m_bottom;
		const long long last = horizontal ? assignment.m_range.m_right : assignment.m_range.m_top;
		const std::vector<double> steps = helper.gridSteps1D().m_data;
		// from the near face of the first element to the far face of the last one
		Panelo::ConstructionMarkedArea range;
		// With steps 0.1, 0.2, 0.3 and elements 1 to 2, the area runs from 0.1 to 0.6. For element
		// 0 the upper bound is -1, which sumOfSteps() treats as an empty range, so the area starts
		// at 0.
		range.m_from = sumOfSteps(steps, 0, first - 1);
		range.m_to = sumOfSteps(steps, 0, last);
		range.m_pen = QPen(QBrush(Qt::black), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
		// The fill is fully transparent, so that only the outline marks the range.
		range.m_brush = QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern);
		m_viewHelper.setMarkedRange(range);
		m_viewHelper.setViewFlags(2);
		m_viewHelper.addConstructionView(frame, device, width, false);
	}

	QString label;
	QString value;
	valueTexts(condition, label, value);
	const KorReportSettings * settings = m_report->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	m_table.setFormat(format.adjusted(1, 2, 1, width));
	// For an unknown kind both texts are empty; the table is still added, with blank cells.
	m_table.setCellText(0, 0, label.isEmpty() ? QString() : QString("<B>%1</B>").arg(label), ALIGN_CENTER);
	m_table.setCellText(0, 1, value, ALIGN_CENTER);
	frame->addItem(new Panelo::ReportFrameItemTable(&m_table, device, width, spacing, 0, splitAfter));
}


void KorReportFrameInitialConditionHelper::valueTexts(const KORVINA::InitialCond & condition, QString & label,
													  QString & value)
{
	using IC = KORVINA::InitialCond;
	const char * unit = nullptr;
	const char * pattern = nullptr;
	// Scales fractions to percent: a moisture content of 0.02 m3/m3 is shown as "2 Vol%". The
	// other kinds keep the factor 1.
	double factor = 1;
	switch (condition.m_type) {
		case IC::IT_Temperature:
			label = tr("Initial temperature"); unit = "C"; pattern = "%L1 °C"; break;
		case IC::IT_MoistureContent:
			label = tr("Initial moisture content"); unit = "m3/m3"; pattern = "%L1 Vol%"; factor = 100; break;
		case IC::IT_MoistureMass:
			label = tr("Initial moisture mass density"); unit = "kg/m3"; pattern = "%L1 kg/m3"; break;
		case IC::IT_MoistureMassByMass:
			label = tr("Initial moisture mass"); unit = "kg/kg"; pattern = "%L1 M%"; factor = 100; break;
		case IC::IT_RelativeHumidity:
			label = tr("Initial relative humidity"); unit = "%"; pattern = "%L1 %"; break;
		case IC::IT_CapillaryPressure:
			label = tr("Initial capillary pressure"); unit = "Pa"; pattern = "%L1 Pa"; break;
		case IC::IT_VOCMass:
			label = tr("Initial VOC mass density"); unit = "mg/m3"; pattern = "%L1 mg/m3"; break;
		case IC::IT_SolutionMass:
			label = tr("Initial solution mass density"); unit = "kg/m3"; pattern = "%L1 kg/m3"; break;
		case IC::IT_SolutionContent:
			label = tr("Initial solution content"); unit = "m3/m3"; pattern = "%L1 Vol%"; factor = 100; break;
		case IC::IT_SaltMass:
			label = tr("Initial salt mass density"); unit = "kg/m3"; pattern = "%L1 kg/m3"; break;
		// Clears both texts so that nothing from the caller remains, and returns before the null
		// unit and pattern could be used.
		default:
			label.clear();
			value.clear();
			return;
	}
	// The unit requested here has to agree with the one written in the pattern, apart from the
	// factor; a new kind needs all of them set together.
	const double v = condition.m_value.get_value(ZEK::Unit(unit)) * factor;
	// Six significant digits, with an exponent for large values: 1234567 appears as 1.23457e+06 in
	// an English locale. The patterns are read as UTF-8 because of the degree sign.
	value = QString::fromUtf8(pattern).arg(v, 0, 'g', 6);
}
