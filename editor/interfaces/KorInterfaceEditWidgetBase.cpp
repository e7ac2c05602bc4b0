/*
 * Supplies the helpers that interface editor pages share for showing numbers, remembering whether
 * the user touched them, checking them and writing them into an interface. Its state sits in
 * dynamic Qt properties on the input widgets, so the static helpers need no page instance. One
 * property says that an input still shows a stored value; markShownAsStored() sets it after a
 * fill, typing clears it, and the check methods then skip inputs that still carry it. Two others
 * hold a number in full with the text it was shown as, so that rounding for display does not
 * change a value nobody edited. Showing goes through shownText(), which heldAfterShowing() also
 * uses for line edits to predict what an untouched field holds.
 */
#include "KorInterfaceEditWidgetBase.h"
#include "ui_KorInterfaceEditWidgetBase.h"

#include <cmath>
#include <limits>

#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVariant>

#include <qwt_plot_canvas.h>

#include <ZEK/Unit.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/KeywordList.h>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <GRAFO/PlotZoomer.h>
#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>

#include "KorExactValueText.h"

namespace {

/*! The property of a number input that shows a stored value the user has not typed over. */
const char * const KEPT_AS_STORED = "korKeptAsStored";
/*! The property of a number input whose typing is watched. */
const char * const WATCHED = "korTypingWatched";
/*! The properties of a value box that showNumber() set: the number in full and its text. */
const char * const SHOWN_NUMBER = "korShownNumber";
const char * const SHOWN_TEXT = "korShownText";

} // namespace


KorInterfaceEditWidgetBase::KorInterfaceEditWidgetBase(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorInterfaceEditWidgetBase)
{
	m_ui->setupUi(this);
}


KorInterfaceEditWidgetBase::~KorInterfaceEditWidgetBase() {
	// The generated Ui object is no QObject and has no parent, so it is freed here; the child
	// widgets belong to the widget tree.
	delete m_ui;
}


// Has to run again after each fill that should count as untouched, because typing drops the mark
// for good. The search is recursive, so inputs of widgets nested inside root are covered too.
void KorInterfaceEditWidgetBase::markShownAsStored(QWidget & root, bool stored) {
	for (Panelo::ValidatingLineEdit * edit : root.findChildren<Panelo::ValidatingLineEdit *>()) {
		// The WATCHED property keeps a repeated call from connecting the same signal twice; the
		// mark below is still renewed on each call.
		if (!edit->property(WATCHED).toBool()) {
			edit->setProperty(WATCHED, true);
			// only the user's typing: a text the program sets emits no textEdited
			QObject::connect(edit, &QLineEdit::textEdited, edit, [edit]() { markTyped(edit); });
		}
		edit->setProperty(KEPT_AS_STORED, stored);
	}
	for (Panelo::ValueInputComboBox * box : root.findChildren<Panelo::ValueInputComboBox *>()) {
		if (!box->property(WATCHED).toBool()) {
			box->setProperty(WATCHED, true);
			// A combo box that is not editable has no line edit, so only picking an entry can mark
			// it.
			if (QLineEdit * line = box->lineEdit())
				QObject::connect(line, &QLineEdit::textEdited, box, [box]() { markTyped(box); });
			// activated() comes only from the user's choice, unlike currentIndexChanged(), which a
			// fill by the program would also trigger.
			QObject::connect(box, QOverload<int>::of(&QComboBox::activated), box, [box]() { markTyped(box); });
		}
		box->setProperty(KEPT_AS_STORED, stored);
	}
	for (QSpinBox * box : root.findChildren<QSpinBox *>()) {
		if (!box->property(WATCHED).toBool()) {
			box->setProperty(WATCHED, true);
			// typing, the arrows, the keys and the wheel; the program sets a value with the signals blocked
			QObject::connect(box, QOverload<int>::of(&QSpinBox::valueChanged), box, [box]() { markTyped(box); });
			// valueChanged() stays silent when the typed text gives the same number, for example 5
			// retyped as 05; the inner line edit reports that typing as well.
			if (QLineEdit * line = box->findChild<QLineEdit *>())
				QObject::connect(line, &QLineEdit::textEdited, box, [box]() { markTyped(box); });
		}
		box->setProperty(KEPT_AS_STORED, stored);
	}
}


// A null input and one that was never marked both count as judged by the field: a missing property
// reads as false, so the strict check is the default.
bool KorInterfaceEditWidgetBase::judgedByField(const QWidget * input) {
	return input == nullptr || !input->property(KEPT_AS_STORED).toBool();
}


void KorInterfaceEditWidgetBase::markTyped(QWidget * input) {
	input->setProperty(KEPT_AS_STORED, false);
}


// Only ever adds the typed mark. If all sources still show stored values, the derived input keeps
// the state it had; a null source counts as typed.
void KorInterfaceEditWidgetBase::markDerived(QWidget * derived, std::initializer_list<const QWidget *> sources) {
	for (const QWidget * source : sources)
		if (judgedByField(source))
			markTyped(derived);
}


// Formats the value and parses the text again, which gives the rounded number. In a value box
// 1234567.8 becomes 1.23457e+06 and so comes back as 1234570. Inputs of other kinds, spin boxes
// included, give NaN, which equals nothing in a comparison.
double KorInterfaceEditWidgetBase::heldAfterShowing(const QWidget * input, double value) {
	const QLocale locale = Panelo::numberLocale();
	QString text;
	if (const Panelo::ValidatingLineEdit * edit = qobject_cast<const Panelo::ValidatingLineEdit *>(input))
		text = shownText(*edit, value);
	else if (qobject_cast<const Panelo::ValueInputComboBox *>(input) != nullptr)
		text = locale.toString(value, 'g', 6);	// as setFromParameter() shows it
	else
		return std::numeric_limits<double>::quiet_NaN();
	bool ok = false;
	const double held = Panelo::localeToDouble(locale, text, ok);
	return ok ? held : std::numeric_limits<double>::quiet_NaN();
}


QString KorInterfaceEditWidgetBase::shownText(const Panelo::ValidatingLineEdit & edit, double value) {
	const QLocale locale = Panelo::numberLocale();
	// the field's own text (15 digits) unless it reads back as no number
	const int digits = KorExactValueText::digits(value, KorExactValueText::anyNumber());
	const QString full = digits > 15 ? KorExactValueText::text(value, digits) : locale.toString(value, 'g', 15);
	// The format 'a' is handled here and never reaches QLocale; such a field shows the full text
	// whatever its precision.
	if (edit.m_format == 'a')
		return full;
	const QString text = locale.toString(value, edit.m_format, edit.m_precision);
	// a value beyond the field's range is never shown rounded into it (a stored -0.5 Pa as "-1"),
	// nor as a row of digits nobody reads (a stored -1e308 Pa in a field of whole pascals)
	bool ok = false;
	const double shown = Panelo::localeToDouble(locale, text, ok);
	// The full text wins only for a value outside the range, and then only if rounding would move
	// it inside or if it is shorter. With no decimals, -1e308 would take more than 300 characters,
	// while its full text is a short exponent form. A value inside the range keeps the field's
	// format even where that rounds it.
	return ok && !withinRange(edit, value) && (withinRange(edit, shown) || full.size() < text.size()) ? full : text;
}


bool KorInterfaceEditWidgetBase::withinRange(const Panelo::ValidatingInputBase & input, double value) {
	// Infinity has to be refused explicitly, as it would pass an inclusive infinite limit.
	if (!std::isfinite(value))
		return false;
	const bool aboveMinimum = input.m_minValueAllowed ? value >= input.m_minVal : value > input.m_minVal;
	const bool belowMaximum = input.m_maxValueAllowed ? value <= input.m_maxVal : value < input.m_maxVal;
	return aboveMinimum && belowMaximum;
}


void KorInterfaceEditWidgetBase::keepTypedText(QComboBox * box) {
	box->setCompleter(nullptr);
	box->setInsertPolicy(QComboBox::NoInsert);
}


void KorInterfaceEditWidgetBase::showNumber(Panelo::ValueInputComboBox * box, double value) {
	box->setValue(value);
	// The text is read back from the box after setValue(), so the comparison in heldNumber() uses
	// exactly what the box displays. For example, 0.123456789 shows as 0.123457 and is still
	// returned in full until the text changes.
	box->setProperty(SHOWN_NUMBER, value);
	box->setProperty(SHOWN_TEXT, box->currentText());
}


void KorInterfaceEditWidgetBase::forgetNumber(Panelo::ValueInputComboBox * box) {
	// Clearing the text alone is enough: heldNumber() does not look at the kept number without a
	// valid text.
	box->setProperty(SHOWN_TEXT, QVariant());
}


double KorInterfaceEditWidgetBase::heldNumber(const Panelo::ValueInputComboBox * box) {
	const QVariant text = box->property(SHOWN_TEXT);
	// The validity test matters for an empty box: a missing property converts to an empty string,
	// which would match and return 0 as the held number.
	if (text.isValid() && text.toString() == box->currentText())
		return box->property(SHOWN_NUMBER).toDouble();
	return box->value();
}


void KorInterfaceEditWidgetBase::showNumber(Panelo::ValidatingLineEdit * edit, double value) {
	showValue(edit, value);
	edit->setProperty(SHOWN_NUMBER, value);
	edit->setProperty(SHOWN_TEXT, edit->text());
}


void KorInterfaceEditWidgetBase::forgetNumber(Panelo::ValidatingLineEdit * edit) {
	edit->setProperty(SHOWN_TEXT, QVariant());
}


double KorInterfaceEditWidgetBase::heldNumber(const Panelo::ValidatingLineEdit * edit) {
	const QVariant text = edit->property(SHOWN_TEXT);
	if (text.isValid() && text.toString() == edit->text())
		return edit->property(SHOWN_NUMBER).toDouble();
	// The fallback is the last valid value, so it may differ from the current text while that text
	// is invalid; check the edit first where this matters.
	return edit->m_lastValidValue;
}


// Unlike checkLineEdits(), this makes no exception for stored values: a stored number outside its
// field's range gives false here, though it passes there.
bool KorInterfaceEditWidgetBase::lineEditsValid(const std::vector<Panelo::ValidatingLineEdit *> & edits) {
	for (Panelo::ValidatingLineEdit * edit : edits)
		if (edit->isEnabled() && !edit->isValid())
			return false;
	return true;
}


bool KorInterfaceEditWidgetBase::checkLineEdits(const std::vector<Panelo::ValidatingLineEdit *> & edits) {
	for (Panelo::ValidatingLineEdit * edit : edits) {
		if (!edit->isEnabled() || !judgedByField(edit) || edit->isValid())
			continue;
		edit->setFocus();
		edit->selectAll();
		// the refusal names the text and what is wrong with it (a decimal comma: the decimal point);
		// a read-only field shows a number derived by the program
		QString refusal = edit->refusal();
		double value = 0;
		// Without a refusal text from the edit, parsing separates the two cases: a text that is a
		// number must lie outside the range, any other text is no number. The parsed value itself
		// is not used.
		if (refusal.isEmpty())
			refusal = edit->parseValue(value)
				? tr("The value %1 lies outside the range of the field.").arg(edit->text().trimmed())
				: tr("A number is required, typed with a decimal point (for example 20.5).");
		Panelo::Dialogs::critical(this, tr("Input error"), refusal);
		return false;
	}
	return true;
}


bool KorInterfaceEditWidgetBase::judgedAfterEditEnd(const QLineEdit * ended) {
	if (ended == nullptr)
		return false;
	// a window keeps its focus child while another window holds the focus
	const QWidget * focused = ended->window()->focusWidget();
	// Any push button of the window counts, not just those of the dialog's button row. Focus on
	// another input gives false.
	return focused == ended || qobject_cast<const QPushButton *>(focused) != nullptr;
}


QString KorInterfaceEditWidgetBase::coefficientRule() {
	return tr("A numeric value of 0 or more is required.");
}


void KorInterfaceEditWidgetBase::setupCoefficient(Panelo::ValidatingInputBase & input) {
	input.setup(0, std::numeric_limits<double>::max(), coefficientRule(), true, true);
}


// Passes the range explicitly, so the result does not depend on limits set in the box beforehand.
bool KorInterfaceEditWidgetBase::checkCoefficient(Panelo::ValueInputComboBox * combo) {
	return checkBox(combo, 0, std::numeric_limits<double>::max(), true, true, coefficientRule());
}


void KorInterfaceEditWidgetBase::setupBox(Panelo::ValueInputComboBox * combo, double minVal, double maxVal,
	const QString & rule)
{
	combo->setup(minVal, maxVal, rule, true, true);
}


// Reads the limits and message kept in the box, so the box must have been set up first.
bool KorInterfaceEditWidgetBase::checkBox(Panelo::ValueInputComboBox * combo) {
	return checkBox(combo, combo->m_minVal, combo->m_maxVal, combo->m_minValueAllowed, combo->m_maxValueAllowed,
		combo->m_toolTip);
}


bool KorInterfaceEditWidgetBase::checkBox(Panelo::ValueInputComboBox * combo, double minVal, double maxVal,
	bool minInclusive, bool maxInclusive, const QString & message)
{
	// The mark is tested first, so a box still showing a stored value returns true without its
	// range being looked at or a message appearing.
	return !judgedByField(combo) || combo->checkValue(minVal, maxVal, minInclusive, maxInclusive, message);
}


void KorInterfaceEditWidgetBase::showValue(Panelo::ValidatingLineEdit * edit, double value) {
	edit->setValue(value);
	// setValue() runs first and the text is replaced only where it differs. setText() emits no
	// textEdited, so this correction does not mark the edit as typed.
	const QString text = shownText(*edit, value);
	if (text != edit->text())
		edit->setText(text);
}


void KorInterfaceEditWidgetBase::showGroundRelativeHumidity(Panelo::ValidatingLineEdit * edit, double capillaryPressure) {
	// The limit itself still gives a humidity. The conversion returns a fraction, so 0.8 is shown
	// as 80.
	if (capillaryPressure <= KORVINA::GROUND_CAPILLARY_PRESSURE_MAX)
		showValue(edit, KORVINA::relHumFromCapillaryPressure(capillaryPressure) * 100);
	else
		edit->setText(QString());	// a humidity of 100 % or more would be no humidity the model takes
}


void KorInterfaceEditWidgetBase::showIndoorCoefficients(const KORVINA::Interface * iface,
	Panelo::ValidatingLineEdit * heat, Panelo::ValidatingLineEdit * vapor)
{
	const double defaultHeatTransfer = 8;		// W/m2K
	const double defaultVaporTransfer = 2.5e-8;	// s/m
	const ZEK::Parameter * alpha = iface != nullptr ? &iface->m_para[KORVINA::Interface::IP_CustomIndoorHeatTransferCoefficient] : nullptr;
	const ZEK::Parameter * beta = iface != nullptr ? &iface->m_para[KORVINA::Interface::IP_CustomIndoorVaporTransferCoefficient] : nullptr;
	// An empty name means that the record does not hold the parameter. Each coefficient is decided
	// separately, so a stored heat value can appear beside the default vapour value.
	showValue(heat, alpha == nullptr || alpha->name.empty() ? defaultHeatTransfer : alpha->get_value(ZEK::Unit("W/m2K")));
	showValue(vapor, beta == nullptr || beta->name.empty() ? defaultVaporTransfer : beta->get_value(ZEK::Unit("s/m")));
}


void KorInterfaceEditWidgetBase::setParameter(KORVINA::Interface & iface, int para, double value, const char * unit) {
	// Setting the name along with the value is what makes the parameter count as present, since
	// readers such as showIndoorCoefficients() test for an empty name.
	iface.m_para[para].set(KORVINA::KeywordList::Keyword("Interface::para_t", para), value, ZEK::Unit(unit));
}


void KorInterfaceEditWidgetBase::setFlag(KORVINA::Interface & iface, int flag, bool state) {
	iface.m_flag[flag].set(KORVINA::KeywordList::Keyword("Interface::flag_t", flag), state);
}


// Call this after the page has stored its flags. One named flag in the list, even one that is off,
// leaves the record as it is; a second call therefore changes nothing.
void KorInterfaceEditWidgetBase::nameProcessesOffWhenNoneOn(KORVINA::Interface & iface, std::initializer_list<int> flags) {
	for (int flag : flags)
		if (!iface.m_flag[flag].name.empty())
			return;
	for (int flag : flags)
		setFlag(iface, flag, false);
}


void KorInterfaceEditWidgetBase::setupTemperaturePreviewChart(GRAFO::Chart * chart,
	GRAFO::LineSeriesContentModel * model, const QString & title)
{
	typedef GRAFO::AbstractCartesianChartModel Axes;
	QFont labelFont = model->axisData(Axes::XAxis, Axes::AxisLabelFont).value<QFont>();
	labelFont.setPointSize(9);
	// Copied after the size is set, so titles and scale labels share the 9 points and differ only
	// in weight.
	QFont titleFont = labelFont;
	titleFont.setWeight(75);
	model->setAxisData(tr("Time [d]"), Axes::XAxis, Axes::AxisTitleText);
	model->setAxisData(tr("Temperature [°C]"), Axes::YAxis, Axes::AxisTitleText);
	for (int axis : { Axes::XAxis, Axes::YAxis }) {
		model->setAxisData(titleFont, axis, Axes::AxisTitleFont);
		model->setAxisData(labelFont, axis, Axes::AxisLabelFont);
	}
	model->setChartData(title, GRAFO::AbstractChartModel::TitleText);
	model->setChartData(true, GRAFO::AbstractChartModel::AxisScalesInside);
	model->setChartData(GRAFO::AbstractChartModel::Inside, GRAFO::AbstractChartModel::LegendPositionRole);
	chart->setModel(model);
	chart->zoomer()->setEnabled(false);
	chart->canvas()->setCursor(Qt::ArrowCursor);
}
