#include "Panelo/LanguageHandler.h"
#include "Panelo/SettingsWriteReason.h"

#include <algorithm>
#include <clocale>
#include <cmath>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVariant>
#include <QTranslator>
#include <QValidator>
#include <QWizard>

#include <ZEK/MessageRouter.h>
#include <ZEK/MessageType.h>

#include "Panelo/Directories.h"

namespace Panelo {

namespace {

/*! True for a spin box that takes whole numbers only. */
bool isWholeNumberBox(const QAbstractSpinBox * box) {
	if (qobject_cast<const QSpinBox *>(box) != nullptr)
		return true;
	const QDoubleSpinBox * d = qobject_cast<const QDoubleSpinBox *>(box);
	return d != nullptr && d->decimals() == 0;
}

/*! True for the box's special value text (which stands for its minimum); a box without one has
	none, and its empty text is no value. */
bool isSpecialText(const QAbstractSpinBox * box, const QString & text) {
	return !box->specialValueText().isEmpty() && text == box->specialValueText();
}

/*! The text of a box left empty (or holding no digit): the range it takes named. */
QString emptyRefusal(const QAbstractSpinBox * box, const QString & number);

/*! The text of a whole-number box that refuses a decimal separator. */
QString wholeNumberRefusal() {
	return QCoreApplication::translate("Panelo::LanguageHandler",
		"This field takes whole numbers: the decimal separator and the digits after it are not taken.");
}

/*! The text of a whole-number box that refuses an exponent. */
QString wholeNumberExponentRefusal() {
	return QCoreApplication::translate("Panelo::LanguageHandler",
		"This field takes whole numbers: an exponent (\"e\") and the digits after it are not taken.");
}

/*! The text of a decimal box that refuses a typed comma. */
QString decimalCommaRefusal() {
	return QCoreApplication::translate("Panelo::LanguageHandler",
		"Numbers are typed with a decimal point (for example 0.5): the comma and the digits after it are not taken.");
}

/*! The text of a refused number with a decimal comma, the decimal point named. */
QString commaRefusal(const QString & number) {
	QString pointed = number;
	pointed.replace(QLatin1Char(','), QLatin1Char('.'));
	return QCoreApplication::translate("Panelo::LanguageHandler",
		"Not taken: \"%1\": numbers are typed with a decimal point: '%2', not '%1'.").arg(number, pointed);
}

/*! The lowest and the highest number of a spin box as its texts show them. */
void boxRange(const QAbstractSpinBox * box, QString & low, QString & high) {
	if (const QSpinBox * s = qobject_cast<const QSpinBox *>(box)) {
		low = box->locale().toString(s->minimum());
		high = box->locale().toString(s->maximum());
	}
	else if (const QDoubleSpinBox * d = qobject_cast<const QDoubleSpinBox *>(box)) {
		low = box->locale().toString(d->minimum(), 'g', 15);
		high = box->locale().toString(d->maximum(), 'g', 15);
	}
}

/*! The text of a refused number: the field's range. */
QString rangeRefusal(const QAbstractSpinBox * box, const QString & number) {
	QString low, high;
	boxRange(box, low, high);
	if (isWholeNumberBox(box))
		return QCoreApplication::translate("Panelo::LanguageHandler",
			"Not taken: \"%1\" is no number this field holds (whole numbers from %2 to %3).")
			.arg(number, low, high);
	return QCoreApplication::translate("Panelo::LanguageHandler",
		"Not taken: \"%1\" is no number this field holds (from %2 to %3, with a decimal point).")
		.arg(number, low, high);
}

QString emptyRefusal(const QAbstractSpinBox * box, const QString & number) {
	QString low, high;
	boxRange(box, low, high);
	if (number.isEmpty())
		return isWholeNumberBox(box)
			? QCoreApplication::translate("Panelo::LanguageHandler",
				"Not taken: the field is empty: type a whole number from %1 to %2.").arg(low, high)
			: QCoreApplication::translate("Panelo::LanguageHandler",
				"Not taken: the field is empty: type a number from %1 to %2, with a decimal point.").arg(low, high);
	return isWholeNumberBox(box)
		? QCoreApplication::translate("Panelo::LanguageHandler",
			"Not taken: \"%1\" is an incomplete number: type a whole number from %2 to %3.").arg(number, low, high)
		: QCoreApplication::translate("Panelo::LanguageHandler",
			"Not taken: \"%1\" is an incomplete number: type a number from %2 to %3, with a decimal point.")
			.arg(number, low, high);
}

/*! The value of a complete number with a decimal point (point or comma) and an exponent allowed;
	false for other texts and for a number too large or too small for a double. */
bool plainValue(const QString & text, double & value) {
	static const QRegularExpression complete(
		QStringLiteral("^[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][+-]?[0-9]+)?$"));
	const QString number = text.trimmed();
	if (!complete.match(number).hasMatch())
		return false;
	QString c = number;
	c.replace(QLatin1Char(','), QLatin1Char('.'));
	bool ok = false;
	value = QLocale::c().toDouble(c, &ok);
	if (!ok || !std::isfinite(value))
		return false;
	// an underflow to zero is no value of the text
	const int exponent = c.indexOf(QRegularExpression(QStringLiteral("[eE]")));
	const QString mantissa = exponent < 0 ? c : c.left(exponent);
	return value != 0 || !mantissa.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

/*! True when the number has more digits after the decimal point than a decimal box holds. */
bool tooManyDecimals(const QDoubleSpinBox * d, double value) {
	const double scaled = value * std::pow(10.0, d->decimals());
	return std::fabs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::fabs(scaled)) * 1e-3;
}

/*! The value of a number that a decimal box holds by its value although the box's own reading
	refuses its text: the box counts the digits after the point up to the end of the text, the
	exponent's too ("2.5e-2" is 0.025, with three decimals). False for other texts. */
bool heldByValue(const QAbstractSpinBox * box, const QString & number, double & value) {
	const QDoubleSpinBox * d = qobject_cast<const QDoubleSpinBox *>(box);
	if (d == nullptr || d->decimals() == 0 || !plainValue(number, value))
		return false;
	return value >= d->minimum() && value <= d->maximum() && !tooManyDecimals(d, value);
}

/*! The text of a number that the field would read with fewer digits after the point, else of a
	number out of the field's range. */
QString numberRefusal(const QAbstractSpinBox * box, const QString & number) {
	const QDoubleSpinBox * d = qobject_cast<const QDoubleSpinBox *>(box);
	double value = 0;
	if (d != nullptr && plainValue(number, value) && value >= d->minimum() && value <= d->maximum()
		&& tooManyDecimals(d, value))
	{
		return QCoreApplication::translate("Panelo::LanguageHandler",
			"Not taken: \"%1\" has more digits after the decimal point than this field holds (%2).")
			.arg(number).arg(d->decimals());
	}
	return rangeRefusal(box, number);
}

/*! True for the start of a number with an exponent that lacks its digits ("1e", "2.5E-"). */
bool isExponentStarted(const QString & number) {
	static const QRegularExpression exponentStarted(
		QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)[eE][+-]?$"));
	return exponentStarted.match(number).hasMatch();
}

/*! The text of a number with a blank inside. */
QString blankRefusal(const QString & number) {
	return QCoreApplication::translate("Panelo::LanguageHandler",
		"Not taken: \"%1\": numbers are typed without blanks.").arg(number);
}

/*! The text of a number that is not complete. */
QString incompleteRefusal(const QString & number) {
	return QCoreApplication::translate("Panelo::LanguageHandler",
		"Not taken: \"%1\" is an incomplete number (the exponent lacks its digits).").arg(number);
}

/*! True for a text made of the characters of numbers only: digits, signs, separators and an
	exponent letter. */
bool isNumberShaped(const QString & number, const QLocale & locale) {
	for (const QChar c : number) {
		if (!(c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')
			|| c == QLatin1Char(',') || c == locale.decimalPoint() || c == locale.groupSeparator()
			|| c == QLatin1Char('e') || c == QLatin1Char('E')))
		{
			return false;
		}
	}
	return true;
}

/*! The value a number box held when its text was last taken (shown by the program, focus in,
	Enter, a step); a text left that the box does not read gives it back. */
const char * const COMMITTED_VALUE = "Panelo_committedValue";
/*! Set from the first input into a number box after its text was last taken. */
const char * const EDITING = "Panelo_editing";
/*! Set while the box's value is put back under a text it does not read: no second refusal. */
const char * const RESTORING = "Panelo_restoring";

QVariant boxValue(const QAbstractSpinBox * box) {
	if (const QSpinBox * s = qobject_cast<const QSpinBox *>(box))
		return s->value();
	return qobject_cast<const QDoubleSpinBox *>(box)->value();
}

void setBoxValue(QAbstractSpinBox * box, const QVariant & value) {
	if (QSpinBox * s = qobject_cast<QSpinBox *>(box))
		s->setValue(value.toInt());
	else
		qobject_cast<QDoubleSpinBox *>(box)->setValue(value.toDouble());
}

/*! Puts the value from before the edit back under the text the box shows (a text it does not
	read), the text and the cursor left as they are. */
void holdCommittedValue(QAbstractSpinBox * box) {
	QLineEdit * edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
	const QVariant committed = box->property(COMMITTED_VALUE);
	if (edit == nullptr || !committed.isValid() || boxValue(box) == committed)
		return;
	const QString shown = edit->text();
	const int cursor = edit->cursorPosition();
	box->setProperty(RESTORING, true);
	setBoxValue(box, committed);
	{
		const QSignalBlocker blocker(edit);
		edit->setText(shown);
		edit->setCursorPosition(cursor);
	}
	box->setProperty(RESTORING, false);
}

/*! True for a field of the shown window that is shown or only lies on a tab page not in front:
	such a field is still part of what the window's OK or Next takes. A field hidden otherwise (a
	closed dock, a hidden group) is out of play. */
bool inPlay(const QWidget * field, const QWidget * window) {
	if (field->isVisible())
		return true;
	if (window == nullptr || !window->isVisible())
		return false;
	for (const QWidget * w = field; w != nullptr && w != window; w = w->parentWidget()) {
		if (!w->isHidden())
			continue;
		// only a page of a tab widget, hidden by its stack
		const QStackedWidget * stack = qobject_cast<const QStackedWidget *>(w->parentWidget());
		const QTabWidget * tabs = stack != nullptr
			? qobject_cast<const QTabWidget *>(stack->parentWidget()) : nullptr;
		if (tabs == nullptr || tabs->indexOf(const_cast<QWidget *>(w)) < 0)
			return false;
	}
	return true;
}

/*! Brings every tab page holding the field to the front. */
void bringForward(QWidget * field) {
	for (QWidget * w = field; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
		QStackedWidget * stack = qobject_cast<QStackedWidget *>(w->parentWidget());
		QTabWidget * tabs = stack != nullptr ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
		if (tabs != nullptr && tabs->indexOf(w) >= 0)
			tabs->setCurrentWidget(w);
	}
}

/*! Shows a refusal below the box, with a beep. */
void showRefusal(QWidget * box, const QString & text, bool beep = true) {
	if (box->property(RESTORING).toBool())
		return;
	if (beep)
		QApplication::beep();
	if (QToolTip::isVisible() && QToolTip::text() == text) {
		// the same tip shown again is left as it is, hiding as well when a key's release has
		// begun to hide it: renewed by way of another text
		QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text + QLatin1Char(' '), box);
	}
	QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
}

/*! The validator of a spin box's line edit, in front of the box's own: every text that reaches
	the line edit (typed, pasted, dropped, put in by an input method) follows the one number rule
	before the box reads it. A decimal box refuses a text with a comma, with the reason naming
	the decimal point, as the line edits do; a whole-number box refuses a decimal separator. The
	box's own reading would take a comma for a group separator and drop it when its range
	reaches 1000 ("1,5" became 15, "0,5" became 5). */
class SpinBoxNumberValidator : public QValidator {
public:
	SpinBoxNumberValidator(QAbstractSpinBox * box, const QValidator * boxValidator) :
		QValidator(box), m_box(box), m_boxValidator(boxValidator) {}

	State validate(QString & input, int & pos) const override {
		m_refusal.clear();
		// only the number between prefix and suffix; a special value text stays as it is
		int begin = 0;
		int end = input.size();
		if (const QSpinBox * s = qobject_cast<const QSpinBox *>(m_box)) {
			if (!s->prefix().isEmpty() && input.startsWith(s->prefix()))
				begin = s->prefix().size();
			if (!s->suffix().isEmpty() && input.endsWith(s->suffix()))
				end -= s->suffix().size();
		}
		else if (const QDoubleSpinBox * d = qobject_cast<const QDoubleSpinBox *>(m_box)) {
			if (!d->prefix().isEmpty() && input.startsWith(d->prefix()))
				begin = d->prefix().size();
			if (!d->suffix().isEmpty() && input.endsWith(d->suffix()))
				end -= d->suffix().size();
		}
		if (!isSpecialText(m_box, input) && end > begin) {
			// blanks around the number are dropped, a blank inside refused: the box would read
			// "1 000" typed key by key as 1000
			while (end > begin && input.at(begin).isSpace()) {
				input.remove(begin, 1);
				--end;
				if (pos > begin)
					--pos;
			}
			while (end > begin && input.at(end - 1).isSpace()) {
				input.remove(end - 1, 1);
				--end;
				if (pos > end)
					--pos;
			}
			for (int i = begin; i < end; ++i) {
				if (input.at(i).isSpace()) {
					m_refusal = blankRefusal(input.mid(begin, end - begin));
					return Invalid;
				}
			}
			// a typographic minus sign (U+2212) is a minus sign
			for (int i = begin; i < end; ++i)
				if (input.at(i) == QChar(0x2212))
					input[i] = QLatin1Char('-');
			const QLocale locale = m_box->locale();
			const QChar point = locale.decimalPoint();
			const QChar group = locale.groupSeparator();
			if (isWholeNumberBox(m_box)) {
				for (int i = begin; i < end; ++i) {
					const QChar c = input.at(i);
					if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == point || c == group) {
						m_refusal = wholeNumberRefusal();
						return Invalid;
					}
					// a decimal box without digits after the point would read "1e-2" as 0.01
					if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
						m_refusal = wholeNumberExponentRefusal();
						return Invalid;
					}
				}
			}
			else {
				// a comma (or a point, where a box reads a decimal comma) is neither the decimal
				// point nor a group separator: the text is refused as a whole with the reason, as
				// in the line edits, and the box keeps its text (its own reading would drop the
				// comma: "1,5" became 15)
				const QChar other = point == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
				const QString number = input.mid(begin, end - begin);
				int separators = 0;
				bool foreign = false;
				for (const QChar c : number) {
					if (c == point || c == other || c == group)
						++separators;
					if (c != point && (c == other || c == group))
						foreign = true;
				}
				if (foreign) {
					m_refusal = separators == 1 && point == QLatin1Char('.') ? commaRefusal(number)
						: QCoreApplication::translate("Panelo::LanguageHandler",
							"Not taken: \"%1\": numbers are typed with one decimal point and without group "
							"separators.").arg(number);
					return Invalid;
				}
			}
		}
		const State state = m_boxValidator != nullptr ? m_boxValidator->validate(input, pos) : Acceptable;
		const QString number = input.mid(begin, end - begin);
		// an emptied box, or one left with a sign only, holds no number: refused with the reason
		// when it is left (the box's own reading kept the last digit left while erasing)
		if (state != Invalid && !isSpecialText(m_box, input) && (end <= begin || number == QLatin1String("-")
			|| number == QLatin1String("+")))
		{
			m_refusal = emptyRefusal(m_box, end <= begin ? QString() : number);
			return Intermediate;
		}
		// the box's own reading counts the digits after the point, not those of the value: it
		// takes "5e-3" into a box of two decimals and rounds it to 0.01
		if (state == Acceptable && !isWholeNumberBox(m_box) && !isSpecialText(m_box, input)
			&& number.contains(QRegularExpression(QStringLiteral("[eE]"))))
		{
			double value = 0;
			const QDoubleSpinBox * d = qobject_cast<const QDoubleSpinBox *>(m_box);
			if (d != nullptr && plainValue(number, value) && tooManyDecimals(d, value)) {
				m_refusal = numberRefusal(m_box, number);
				if (m_box->isVisible())
					showRefusal(m_box, m_refusal);
				return Intermediate;
			}
		}
		if (state != Invalid || isSpecialText(m_box, input))
			return state;
		// a number the box holds by its value, though not by its digits ("2.5e-2" in a box of
		// three decimals), is taken when the box is left
		double held = 0;
		if (!isWholeNumberBox(m_box) && heldByValue(m_box, number, held)) {
			m_refusal.clear();
			return Intermediate;
		}
		// a number with an exponent on the way ("1e", "1e-") is typed one key at a time: the
		// keys are taken, as the whole text pasted would be, and the text left so is refused
		if (!isWholeNumberBox(m_box) && isExponentStarted(number)) {
			m_refusal = incompleteRefusal(number);
			return Intermediate;
		}
		// no text is refused without the reason
		if (m_refusal.isEmpty())
			m_refusal = isWholeNumberBox(m_box) && number.contains(QRegularExpression(QStringLiteral("[eE]")))
				? wholeNumberExponentRefusal() : numberRefusal(m_box, number);
		// a box keeps a text of number characters as it stands (typed or pasted alike; a
		// whole-number box has refused a separator or an exponent above):
		// refused as a whole when the box is left, never cut to the part the box could read
		// ("1e400" typed became 1e4, "1,234.5" became 1.234)
		const bool exponent = number.contains(QLatin1Char('e')) || number.contains(QLatin1Char('E'));
		if ((!isWholeNumberBox(m_box) || !exponent) && isNumberShaped(number, m_box->locale())) {
			if (m_box->isVisible())
				showRefusal(m_box, m_refusal);
			return Intermediate;
		}
		return Invalid;
	}

	void fixup(QString & input) const override {
		if (m_boxValidator != nullptr)
			m_boxValidator->fixup(input);
	}

	/*! The reason of the last refusal for a separator; empty when there was none. */
	const QString & refusal() const { return m_refusal; }

private:
	QAbstractSpinBox *		m_box;
	const QValidator *		m_boxValidator;
	mutable QString			m_refusal;
};

/*! How the box's line edit takes the text it shows (asked, no refusal shown), and the reason of a
	refusal. */
QValidator::State shownState(QAbstractSpinBox * box, const QLineEdit * edit, QString & refusal) {
	QString text = edit->displayText();
	int pos = edit->cursorPosition();
	refusal.clear();
	const SpinBoxNumberValidator * v = dynamic_cast<const SpinBoxNumberValidator *>(edit->validator());
	if (v == nullptr) {
		const QAbstractSpinBox * constBox = box;
		return constBox->validate(text, pos);
	}
	const bool restoring = box->property(RESTORING).toBool();
	box->setProperty(RESTORING, true);
	const QValidator::State state = v->validate(text, pos);
	box->setProperty(RESTORING, restoring);
	refusal = v->refusal();
	return state;
}

/*! Puts the number validator in front of the box's own on its line edit (once per line edit). */
void ensureNumberValidator(QAbstractSpinBox * box) {
	// number boxes only: a date or time box has texts of its own
	if (qobject_cast<QSpinBox *>(box) == nullptr && qobject_cast<QDoubleSpinBox *>(box) == nullptr)
		return;
	QLineEdit * edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
	if (edit == nullptr || dynamic_cast<const SpinBoxNumberValidator *>(edit->validator()) != nullptr)
		return;
	SpinBoxNumberValidator * validator = new SpinBoxNumberValidator(box, edit->validator());
	edit->setValidator(validator);
	box->setProperty(COMMITTED_VALUE, boxValue(box));
	QObject::connect(edit, &QLineEdit::inputRejected, validator, [box, validator]() {
		if (!validator->refusal().isEmpty())
			showRefusal(box, validator->refusal());
	});
	// while the box shows a text it does not read, its value is the one from before the edit:
	// the box's own reading keeps the last part it read ("1e4" of "1e40"), and a shortcut or a
	// button that takes no focus would read that
	QObject::connect(edit, &QLineEdit::textChanged, box, [box, edit]() {
		if (box->property(RESTORING).toBool() || isSpecialText(box, edit->text()))
			return;
		QString refusal;
		if (shownState(box, edit, refusal) == QValidator::Acceptable)
			return;
		holdCommittedValue(box);
	});
}

/*! Refuses a comma typed into a decimal spin box visibly (a tool tip naming the decimal point),
	with the digits typed after it, as the line edits refuse a decimal comma: the spin boxes read a
	decimal point only and drop the comma key without a sign, and the digits after it would run
	together with those before ("0,5" became 5). A box that reads a decimal comma itself keeps
	its comma. A whole-number spin box refuses a decimal separator visibly (a tool tip) and with
	it the digits of the fraction that follow, so that "1,5" does not become 15. A text refused
	when the box is left or Enter is pressed keeps the box in focus: the Enter, the click or the
	button's shortcut that would accept the dialog is not passed on. So are the other actions
	that would read the box while it shows a text it does not take (a shortcut of the window, a
	click on a tool bar, a menu bar or a button that takes no focus): the text is taken first,
	and a refused one holds the action back. */
class DecimalCommaFilter : public QObject {
public:
	explicit DecimalCommaFilter(QObject * parent) : QObject(parent) {}

	/*! Shows the reason of the field's refused text, once more when the keys of a shortcut that
		is being held back are released (their release hides the tip). */
	void showHeld(QWidget * field, const QString & refusal) {
		showRefusal(field, refusal);
		if (QGuiApplication::queryKeyboardModifiers() != Qt::NoModifier) {
			m_keyHeld = field;
			m_refusal = refusal;
		}
		showLater(field, refusal);
		// a menu item chosen by the mouse: the menu's closing (the pointer leaving it, the window
		// taking the focus back from the window system) hides the tip after the action has run
		QPointer<QWidget> guarded(field);
		QTimer::singleShot(HELD_REASON_RENEWAL_MS, field, [guarded, refusal]() {
			if (!guarded.isNull() && guarded->isVisible() && guarded->hasFocus()
				&& !(QToolTip::isVisible() && QToolTip::text() == refusal))
			{
				showRefusal(guarded, refusal, false);
			}
		});
	}

	/*! The reason a number box does not take the text the user has put in (empty when it takes
		it, and for other widgets). */
	static QString shownRefusal(const QWidget * widget) {
		QAbstractSpinBox * box = numberBox(const_cast<QWidget *>(widget));
		// only a text the user has put in since the box's text was last taken: one the program
		// shows (a box not filled yet) is no refusal of the user's
		if (box == nullptr || box != widget || !box->property(EDITING).toBool())
			return QString();
		QVariant held;
		return refusalOf(box, held);
	}

	bool eventFilter(QObject * watched, QEvent * event) override {
		switch (event->type()) {
			// every road by which text reaches a spin box starts with one of these
			case QEvent::Polish:
			case QEvent::Show:
			case QEvent::FocusIn:
			case QEvent::KeyPress:
			case QEvent::ContextMenu:
			case QEvent::DragEnter:
			case QEvent::Drop:
			case QEvent::InputMethod:
			case QEvent::MouseButtonPress: {
				QObject * owner = qobject_cast<QLineEdit *>(watched) != nullptr ? watched->parent() : watched;
				if (QAbstractSpinBox * box = qobject_cast<QAbstractSpinBox *>(owner))
					ensureNumberValidator(box);
				// the value before the first input of an edit is the one a refused text gives back
				if (event->type() != QEvent::Polish && event->type() != QEvent::Show && event->type() != QEvent::FocusIn) {
					QAbstractSpinBox * box = numberBox(watched);
					if (box != nullptr && !box->property(EDITING).toBool()) {
						box->setProperty(COMMITTED_VALUE, boxValue(box));
						box->setProperty(EDITING, true);
					}
					// a press on the arrow buttons steps at once: the text before tells a step
					if (box != nullptr && event->type() == QEvent::MouseButtonPress)
						box->setProperty(PRESS_TEXT, box->text());
				}
				break;
			}
			default:
				break;
		}
		if (event->type() == QEvent::FocusOut && numberBox(watched) == nullptr) {
			QWidget * field = refusedField(qobject_cast<QWidget *>(watched));
			const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
			if (field != nullptr && (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason)) {
				m_refusedBox = field;
				m_refusal = LanguageHandler::refusedText(field);
				QTimer::singleShot(0, this, [this]() { m_refusedBox.clear(); });
			}
			if (field != nullptr && field == watched && isCellEditor(field))
				return keepCellEditor(field, event, LanguageHandler::refusedText(field));
		}
		if (event->type() == QEvent::FocusOut) {
			if (QAbstractSpinBox * box = numberBox(watched)) {
				const QString refusal = commit(box);
				// a click elsewhere that took the focus from a refused text is not passed on, nor
				// one into another window, which the window system activates before the press
				const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
				if (!refusal.isEmpty() && (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason)) {
					m_refusedBox = box;
					m_refusal = refusal;
					// the press comes right after the focus change; nothing else is held up
					QTimer::singleShot(0, this, [this]() { m_refusedBox.clear(); });
				}
				if (!refusal.isEmpty() && box == watched && isCellEditor(box))
					return keepCellEditor(box, event, refusal);
			}
			return false;
		}
		if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
			&& numberBox(watched) == watched && qobject_cast<QLineEdit *>(watched) == nullptr
			&& stepRefused(static_cast<QAbstractSpinBox *>(watched)))
		{
			// the arrow buttons on a refused text: no step, the reason once the button is up
			m_pressHeld = static_cast<QWidget *>(watched);
			return true;
		}
		if (event->type() == QEvent::Wheel) {
			QAbstractSpinBox * box = numberBox(watched);
			if (box != nullptr && box->hasFocus() && stepRefused(box)) {
				showLater(box, m_refusal);
				return true;
			}
		}
		if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
			|| event->type() == QEvent::ContextMenu) && clickHeld(watched, event))
		{
			return true;
		}
		if (event->type() == QEvent::MouseButtonRelease && !m_pressHeld.isNull()) {
			// the tip is hidden by the press and its release: shown once both are over
			showLater(m_pressHeld, m_refusal);
			m_pressHeld.clear();
			return true;
		}
		if (event->type() == QEvent::KeyRelease && !m_keyHeld.isNull()) {
			// the tip is hidden by the release of a key: shown again once it is up
			const int k = static_cast<QKeyEvent *>(event)->key();
			if (k != Qt::Key_Shift && k != Qt::Key_Control && k != Qt::Key_Alt && k != Qt::Key_Meta
				&& k != Qt::Key_AltGr)
			{
				showLater(m_keyHeld, m_refusal);
				m_keyHeld.clear();
			}
			return false;
		}
		if ((event->type() == QEvent::Shortcut || event->type() == QEvent::KeyPress) && acceptHeld(watched, event))
			return true;
		if (event->type() == QEvent::Shortcut && !leavesWindow(watched)) {
			// every shortcut while a number box has the focus (an action of the window or the
			// dialog, a menu bar's letter, a button's mnemonic) is an action reading the box: its
			// text is taken first, a refused text holds the action back
			QWidget * focus = QApplication::focusWidget();
			QAbstractSpinBox * box = numberBox(focus);
			if (box != nullptr && !isInside(watched, box)) {
				const QString refusal = commit(box);
				if (refusal.isEmpty())
					commitOpenEditor(box);
				return keyRefused(box, refusal);
			}
			// a line edit or a combo box that shows a refused text holds the action back too
			if (QWidget * field = refusedField(focus)) {
				if (!isInside(watched, field)) {
					showRefusal(field, LanguageHandler::refusedText(field));
					return keyRefused(field, LanguageHandler::refusedText(field));
				}
			}
			// an item view's open editor is read before the action, which reads the view's data
			else if (focus != nullptr && !isInside(watched, focus)) {
				commitOpenEditor(focus);
			}
		}
		if (event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonRelease) {
			// a step by the wheel or the arrow buttons is a value of its own (a click into the
			// text is none: the text typed so far is still no value)
			// (the arrows belong to the box itself; a text pasted into its line edit by the middle
			// button is no step either)
			QAbstractSpinBox * box = numberBox(watched);
			if (box != nullptr && event->type() == QEvent::Wheel)
				rememberLater(box, box->text());
			else if (box != nullptr && watched == box)
				rememberLater(box, box->property(PRESS_TEXT).toString());
			return false;
		}
		if (event->type() != QEvent::KeyPress)
			return false;
		QKeyEvent * key = static_cast<QKeyEvent *>(event);
		// a letter with Alt is a mnemonic, never text of a number field (one of a disabled button
		// reaches the field as a key)
		if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier)
			&& !key->text().isEmpty() && isNumberField(watched))
		{
			return true;
		}
		// Enter on a line edit's refused text names the reason, typed or pasted alike (the field
		// only turns red otherwise)
		if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched->isWidgetType()
			&& numberBox(watched) == nullptr)
		{
			QWidget * field = refusedField(static_cast<QWidget *>(watched));
			// (a cell's delegate names the reason of its own editor)
			if (field != nullptr && (field == watched || field == static_cast<QWidget *>(watched)->parentWidget())
				&& !isCellEditor(field))
			{
				showRefusal(field, LanguageHandler::refusedText(field));
				keyRefused(field, LanguageHandler::refusedText(field));
				return false;
			}
		}
		// the key goes to the box, or to its line edit when that has the focus of its own
		QObject * target = watched;
		if (qobject_cast<QLineEdit *>(watched) != nullptr && qobject_cast<QAbstractSpinBox *>(watched->parent()) != nullptr)
			target = watched->parent();
		if (QAbstractSpinBox * box = numberBox(target)) {
			switch (key->key()) {
				// a refused text keeps the box: Enter does not accept the dialog
				case Qt::Key_Return:
				case Qt::Key_Enter:
					return keyRefused(box, commit(box));
				// Tab too: an item view's editor is read on the key, before the box loses the focus
				case Qt::Key_Tab:
				case Qt::Key_Backtab: {
					// Ctrl+Tab turns a tab widget's page: a refused text is held on its page with
					// the reason, as a click on another tab is, not given back out of sight
					if (key->modifiers() & Qt::ControlModifier) {
						QVariant held;
						const QString refusal = refusalOf(box, held);
						if (!refusal.isEmpty()) {
							showRefusal(box, refusal);
							return keyRefused(box, refusal);
						}
					}
					// the focus change hides the reason: shown again once the key is up
					const QString refusal = commit(box);
					if (!refusal.isEmpty()) {
						m_keyHeld = box;
						m_refusal = refusal;
						// a cell's editor stays open with the reason: the view would close it and
						// go on to the next cell as if the text had been taken
						if (isCellEditor(box)) {
							showRefusal(box, refusal);
							return true;
						}
					}
					return false;
				}
				case Qt::Key_Up:
				case Qt::Key_Down:
				case Qt::Key_PageUp:
				case Qt::Key_PageDown:
					// a step from a refused text would step from the value hidden under it
					if (stepRefused(box))
						return keyRefused(box, m_refusal);
					rememberLater(box, box->text());
					return false;
				default:
					break;
			}
		}
		// a blank typed is dropped as one around a pasted number is; the next number key typed
		// right after it makes it a blank inside the number, refused as in a pasted one (the
		// box dropped it: "1 000" typed became 1000)
		if (QAbstractSpinBox * box = numberBox(target)) {
			const QLineEdit * edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
			const bool selected = edit != nullptr && edit->hasSelectedText();
			if (key->text() == QLatin1String(" ")) {
				if (!selected && !box->text().isEmpty())
					box->setProperty(BLANK_AFTER, box->text());
				return true;
			}
			const QVariant blank = box->property(BLANK_AFTER);
			// a key that only moves the cursor ends nothing by itself
			if (!key->text().isEmpty())
				box->setProperty(BLANK_AFTER, QVariant());
			if (blank.isValid() && blank.toString() == box->text() && !selected && isNumberKey(key->text())) {
				const QString reason = blankRefusal(box->text() + " " + key->text());
				refuseFollowing(box);
				box->setProperty(CUT_TEXT, box->text());
				box->setProperty(CUT_REASON, reason);
				holdCommittedValue(box);
				showRefusal(box, reason);
				return true;
			}
			if (!isWholeNumberBox(box) && swallowedAfterCut(box, key->text()))
				return true;
		}
		QDoubleSpinBox * box = qobject_cast<QDoubleSpinBox *>(target);
		if (qobject_cast<QSpinBox *>(target) != nullptr || (box != nullptr && box->decimals() == 0))
			return wholeNumberKey(static_cast<QAbstractSpinBox *>(target), key);
		if (box == nullptr || key->text() != QLatin1String(","))
			return false;
		if (box->locale().decimalPoint() == QLatin1Char(','))
			return false;
		// a comma is refused visibly, as in the line edits, with the digits typed after it: the
		// box would drop it and run them together with those before ("0,5" became 5)
		refuseFollowing(box);
		box->setProperty(CUT_TEXT, box->text());
		box->setProperty(CUT_REASON, decimalCommaRefusal());
		holdCommittedValue(box);
		showRefusal(box, decimalCommaRefusal());
		return true;
	}

private:
	/*! The time after which the reason of a held action is shown again when something has hidden it. */
	static constexpr int HELD_REASON_RENEWAL_MS = 400;
	static constexpr const char * FRACTION_REFUSED = "Panelo_fractionRefused";
	/*! The cursor position when the keys after a refused one began to be refused. */
	static constexpr const char * FRACTION_CURSOR = "Panelo_fractionCursor";
	/*! The text of a whole-number box when a separator was refused in it, and the reason. */
	static constexpr const char * CUT_TEXT = "Panelo_cutText";
	static constexpr const char * CUT_REASON = "Panelo_cutReason";
	/*! The text of the box when a blank was typed at its end. */
	static constexpr const char * BLANK_AFTER = "Panelo_blankAfter";
	/*! The text of the box when a mouse button was pressed on it. */
	static constexpr const char * PRESS_TEXT = "Panelo_pressText";

	/*! The box whose refused text a click elsewhere has just tried to leave, and the reason. */
	QPointer<QWidget>			m_refusedBox;
	QString						m_refusal;
	/*! The box whose click elsewhere was held back, until the button is released. */
	QPointer<QWidget>			m_pressHeld;
	/*! The widget of the last click held back and its box, until another press. */
	QPointer<QObject>			m_clickHeld;
	QPointer<QWidget>			m_clickBox;
	/*! The box whose key was refused, until the key is released. */
	QPointer<QWidget>			m_keyHeld;

	/*! Shows the refusal again once the event being handled has gone through every filter (the
		tool tip's own hides it on a key's or a button's release). */
	static void showLater(QWidget * box, const QString & refusal) {
		QPointer<QWidget> guarded(box);
		QTimer::singleShot(0, box, [guarded, refusal]() {
			if (!guarded.isNull() && guarded->isVisible())
				showRefusal(guarded, refusal, false);
		});
	}

	/*! True for an object of the box: the box, its line edit and the line edit's context menu. */
	static bool isInside(const QObject * object, const QObject * box) {
		for (; object != nullptr; object = object->parent())
			if (object == box)
				return true;
		return false;
	}

	/*! A click outside the focused number box is an action reading the box as well (a tool bar's
		or a menu bar's button, a button that takes no focus; one that takes it has left a refused
		text behind, m_refusedBox): the box's text is taken first, and a refused text holds the
		press back until the button is released, with the double click and the context menu of
		the same click. True for an event held back. */
	bool clickHeld(QObject * watched, QEvent * event) {
		// a window's event is passed on to its widgets, and judged there
		if (!watched->isWidgetType())
			return false;
		if (event->type() == QEvent::ContextMenu) {
			return !m_clickHeld.isNull() && watched == m_clickHeld
				&& static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
		}
		// a button that leaves the window without its fields throws a refused text away
		if (leavesWindow(watched)) {
			m_refusedBox.clear();
			m_clickHeld.clear();
			return false;
		}
		QWidget * held = nullptr;
		if (event->type() == QEvent::MouseButtonDblClick && !m_clickHeld.isNull() && watched == m_clickHeld
			&& !m_clickBox.isNull())
		{
			// the second click of a held one: the text was refused at the first
			held = m_clickBox;
		}
		else if (!m_refusedBox.isNull() && m_refusedBox->isVisible() && !isInside(watched, m_refusedBox)) {
			held = m_refusedBox;
			m_refusedBox.clear();
			held->setFocus(Qt::OtherFocusReason);
		}
		else if (QAbstractSpinBox * box = numberBox(QApplication::focusWidget())) {
			if (!isInside(watched, box)) {
				const QString refusal = commit(box);
				if (!refusal.isEmpty()) {
					held = box;
					m_refusal = refusal;
				}
				else {
					commitOpenEditor(box);
				}
			}
		}
		else if (QWidget * field = refusedField(QApplication::focusWidget())) {
			if (!isInside(watched, field)) {
				held = field;
				m_refusal = LanguageHandler::refusedText(field);
				showRefusal(field, m_refusal);
			}
		}
		else if (QWidget * focus = QApplication::focusWidget()) {
			if (!isInside(watched, focus))
				commitOpenEditor(focus);
		}
		if (held == nullptr && event->type() != QEvent::ContextMenu && acceptsWindow(watched)) {
			// a button that takes the window's fields (OK, Apply, a wizard's Next or Finish) while
			// a field elsewhere in it shows a refused text, whatever has had the focus since
			if (QWidget * field = LanguageHandler::refusedFieldIn(static_cast<QWidget *>(watched)->window())) {
				held = field;
				m_refusal = LanguageHandler::refusedText(field);
				bringForward(field);
				field->setFocus(Qt::OtherFocusReason);
				showRefusal(field, m_refusal);
			}
		}
		if (held == nullptr) {
			m_clickHeld.clear();
			return false;
		}
		m_pressHeld = held;
		m_clickHeld = watched;
		m_clickBox = held;
		return true;
	}

	/*! What a button does with the fields of its window. */
	enum class ButtonKind { Other, Accepts, Leaves };

	/*! Accepts: a button box's OK, Yes or Apply and a wizard's Next, Commit or Finish: it takes the
		fields of its window. Leaves: a button box's Cancel, Close, Abort (reject role), Discard
		(destructive role) or No, and a wizard's Cancel: it leaves its window without taking its
		fields, and is never held back by a refused text (the text is thrown away with the window). */
	static ButtonKind buttonKind(QObject * watched) {
		QAbstractButton * button = qobject_cast<QAbstractButton *>(watched);
		if (button == nullptr || !button->isEnabled())
			return ButtonKind::Other;
		for (QWidget * w = button->parentWidget(); w != nullptr; w = w->parentWidget()) {
			if (QDialogButtonBox * box = qobject_cast<QDialogButtonBox *>(w)) {
				switch (box->buttonRole(button)) {
					case QDialogButtonBox::AcceptRole: case QDialogButtonBox::YesRole: case QDialogButtonBox::ApplyRole:
						return ButtonKind::Accepts;
					case QDialogButtonBox::RejectRole: case QDialogButtonBox::DestructiveRole: case QDialogButtonBox::NoRole:
						return ButtonKind::Leaves;
					default:
						return ButtonKind::Other;
				}
			}
			if (QWizard * wizard = qobject_cast<QWizard *>(w)) {
				if (button == wizard->button(QWizard::NextButton) || button == wizard->button(QWizard::CommitButton)
					|| button == wizard->button(QWizard::FinishButton))
					return ButtonKind::Accepts;
				return button == wizard->button(QWizard::CancelButton) ? ButtonKind::Leaves : ButtonKind::Other;
			}
			if (w->isWindow())
				break;
		}
		return ButtonKind::Other;
	}

	static bool acceptsWindow(QObject * watched) { return buttonKind(watched) == ButtonKind::Accepts; }
	static bool leavesWindow(QObject * watched) { return buttonKind(watched) == ButtonKind::Leaves; }

	/*! A dialog's accept by the keyboard while a field of it shows a refused text (the button's
		shortcut or Space on it, Enter reaching the dialog from another widget): held back, the
		field gets the focus and shows its reason. True for an event held back. */
	bool acceptHeld(QObject * watched, QEvent * event) {
		if (!watched->isWidgetType())
			return false;
		QWidget * widget = static_cast<QWidget *>(watched);
		bool accepting = false;
		if (event->type() == QEvent::Shortcut) {
			accepting = acceptsWindow(watched);
		}
		else {
			const int key = static_cast<QKeyEvent *>(event)->key();
			const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
			accepting = (acceptsWindow(watched) && (enter || key == Qt::Key_Space))
				|| (enter && qobject_cast<QDialog *>(widget) != nullptr);
		}
		if (!accepting)
			return false;
		QWidget * field = LanguageHandler::refusedFieldIn(widget->window());
		if (field == nullptr || isInside(watched, field))
			return false;
		bringForward(field);
		field->setFocus(Qt::OtherFocusReason);
		showHeld(field, LanguageHandler::refusedText(field));
		m_keyHeld = field;
		m_refusal = LanguageHandler::refusedText(field);
		return true;
	}

	/*! True for the editor an item view has open on its current cell. */
	static bool isCellEditor(QWidget * editor) {
		QWidget * viewport = editor->parentWidget();
		QAbstractItemView * view = viewport != nullptr
			? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
		return view != nullptr && view->viewport() == viewport && view->indexWidget(view->currentIndex()) == editor;
	}

	/*! Hands a focus change to the cell editor itself but not to its view's delegate, which would
		close it: the editor stays open with the text it does not take until it is mended or undone
		(Esc), and the click that took the focus is held back by clickHeld(). */
	static bool keepCellEditor(QWidget * editor, QEvent * event, const QString & refusal) {
		// the object's own handling, without its event filters
		static_cast<QObject *>(editor)->event(event);
		// the focus change hides a tip shown now
		showLater(editor, refusal);
		return true;
	}

	/*! True for a number field's object: a number spin box, a validating line edit, a number
		combo box, or their line edits. */
	static bool isNumberField(QObject * watched) {
		if (numberBox(watched) != nullptr || watched->inherits("Panelo::ValidatingLineEdit")
			|| watched->inherits("Panelo::ValueInputComboBox"))
		{
			return true;
		}
		return qobject_cast<QLineEdit *>(watched) != nullptr && watched->parent() != nullptr
			&& watched->parent()->inherits("Panelo::ValueInputComboBox");
	}

	/*! True when the box shows a text it does not take: a step (a key, the wheel, the arrow
		buttons) is refused with the reason, kept in m_refusal, and shown. */
	bool stepRefused(QAbstractSpinBox * box) {
		QVariant held;
		const QString refusal = refusalOf(box, held);
		if (refusal.isEmpty())
			return false;
		m_refusal = refusal;
		showRefusal(box, refusal);
		return true;
	}

	/*! True for a refusal of the key pressed (the refusal shown again once the key is up). */
	bool keyRefused(QWidget * box, const QString & refusal) {
		if (refusal.isEmpty())
			return false;
		m_keyHeld = box;
		m_refusal = refusal;
		return true;
	}

	/*! The field marked by LanguageHandler::setRefusedText() that the widget belongs to (the
		widget, or the combo box of its line edit); nullptr when there is none. */
	static QWidget * refusedField(QWidget * widget) {
		for (int level = 0; widget != nullptr && level < 2; ++level, widget = widget->parentWidget()) {
			if (!LanguageHandler::refusedText(widget).isEmpty())
				return widget;
			if (widget->isWindow())
				break;
		}
		return nullptr;
	}

	/*! Hands the text of an item view's open editor that holds the widget (its number taken) to
		the view's model, as Enter would: an action then reads the number shown. */
	static void commitOpenEditor(QWidget * widget) {
		for (QWidget * editor = widget; editor != nullptr && !editor->isWindow(); editor = editor->parentWidget()) {
			QWidget * viewport = editor->parentWidget();
			QAbstractItemView * view = viewport != nullptr
				? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
			if (view != nullptr && view->viewport() == viewport) {
				// the editor open on the current cell (the program sets no index widgets of its own)
				if (view->indexWidget(view->currentIndex()) == editor)
					QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
				return;
			}
		}
	}

	/*! The number spin box an event goes to (the box itself or its line edit); nullptr for others. */
	static QAbstractSpinBox * numberBox(QObject * watched) {
		if (watched == nullptr)
			return nullptr;
		QObject * owner = qobject_cast<QLineEdit *>(watched) != nullptr ? watched->parent() : watched;
		QAbstractSpinBox * box = qobject_cast<QAbstractSpinBox *>(owner);
		if (qobject_cast<QSpinBox *>(box) == nullptr && qobject_cast<QDoubleSpinBox *>(box) == nullptr)
			return nullptr;
		return box;
	}

	/*! Remembers the box's value once the event being handled has changed its text (a step). */
	static void rememberLater(QAbstractSpinBox * box, const QString & before) {
		QPointer<QAbstractSpinBox> guarded(box);
		QTimer::singleShot(0, box, [guarded, before]() {
			if (!guarded.isNull() && guarded->text() != before)
				guarded->setProperty(COMMITTED_VALUE, boxValue(guarded));
		});
	}

	/*! The reason the box does not take its text as a whole; empty when it takes it. A text the
		box holds by its value only gives that value in heldValue (invalid for others). */
	static QString refusalOf(QAbstractSpinBox * box, QVariant & heldValue) {
		heldValue = QVariant();
		QLineEdit * edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
		if (edit == nullptr)
			return QString();
		const QVariant cut = box->property(CUT_TEXT);
		if (cut.isValid() && cut.toString() == box->text()) {
			// the separator and the digits after it were not taken, and nothing typed since
			return box->property(CUT_REASON).toString();
		}
		if (isSpecialText(box, edit->displayText()))
			return QString();
		QString refusal;
		if (shownState(box, edit, refusal) == QValidator::Acceptable)
			return QString();
		double held = 0;
		if (!isWholeNumberBox(box) && heldByValue(box, numberOf(box, edit->displayText()), held)) {
			heldValue = held;
			return QString();
		}
		if (refusal.isEmpty())
			refusal = rangeRefusal(box, edit->displayText());
		return refusal;
	}

	/*! The number of a box's text, without its prefix and suffix. */
	static QString numberOf(const QAbstractSpinBox * box, QString text) {
		QString prefix, suffix;
		if (const QSpinBox * s = qobject_cast<const QSpinBox *>(box)) {
			prefix = s->prefix();
			suffix = s->suffix();
		}
		else if (const QDoubleSpinBox * d = qobject_cast<const QDoubleSpinBox *>(box)) {
			prefix = d->prefix();
			suffix = d->suffix();
		}
		if (!prefix.isEmpty() && text.startsWith(prefix))
			text.remove(0, prefix.size());
		if (!suffix.isEmpty() && text.endsWith(suffix))
			text.chop(suffix.size());
		return text.trimmed();
	}

	/*! The text of the box is taken when it is left or Enter is pressed: as a whole or not at all.
		A text the box does not read whole (an exponent without digits, a number out of range,
		two separators, a whole-number box's fraction cut at the key) is refused with its reason
		and the box keeps the value it had before the text was typed; the box's own reading would
		take the part of it read while typing ("1e" typed became 1, "1e400" 10000). Returns the
		reason of a refusal, empty when the text was taken. */
	static QString commit(QAbstractSpinBox * box) {
		QLineEdit * edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
		if (edit == nullptr)
			return QString();
		QVariant held;
		const QString refusal = refusalOf(box, held);
		box->setProperty(FRACTION_REFUSED, QVariant());
		box->setProperty(CUT_TEXT, QVariant());
		if (held.isValid()) {
			setBoxValue(box, held);
		}
		else if (!refusal.isEmpty()) {
			const QVariant committed = box->property(COMMITTED_VALUE);
			setBoxValue(box, committed.isValid() ? committed : boxValue(box));
			showRefusal(box, refusal);
		}
		box->interpretText();
		box->setProperty(COMMITTED_VALUE, boxValue(box));
		box->setProperty(EDITING, false);
		return refusal;
	}

	/*! The number keys typed next are refused while the text and the cursor stay as they are. */
	static void refuseFollowing(QAbstractSpinBox * box) {
		const QLineEdit * edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
		box->setProperty(FRACTION_REFUSED, box->text());
		box->setProperty(FRACTION_CURSOR, edit != nullptr ? edit->cursorPosition() : -1);
	}

	/*! A decimal separator in a whole-number box, and the digits typed after it, are refused. */
	static bool wholeNumberKey(QAbstractSpinBox * box, QKeyEvent * key) {
		const QString text = key->text();
		const bool exponent = text == QLatin1String("e") || text == QLatin1String("E");
		if (text == QLatin1String(",") || text == QLatin1String(".") || exponent) {
			// the digits after it are refused while the text stays as it was then (no selection)
			refuseFollowing(box);
			box->setProperty(CUT_TEXT, box->text());
			box->setProperty(CUT_REASON, exponent ? wholeNumberExponentRefusal() : wholeNumberRefusal());
			holdCommittedValue(box);
			showRefusal(box, exponent ? wholeNumberExponentRefusal() : wholeNumberRefusal());
			return true;
		}
		return swallowedAfterCut(box, text);
	}

	/*! True for the text of a key that belongs to a number. */
	static bool isNumberKey(const QString & text) {
		return text.size() == 1 && (text.at(0).isDigit() || QStringLiteral("+-.,eE").contains(text.at(0))
			|| text.at(0) == QChar(0x2212));
	}

	/*! After a refused key, the number keys typed next are refused too while the text stays as it
		was then, with the cursor where it was (no selection): they would join the number's other
		part. A key that only moves the cursor, or a click into the box, ends nothing by itself. */
	static bool swallowedAfterCut(QAbstractSpinBox * box, const QString & text) {
		const QVariant refused = box->property(FRACTION_REFUSED);
		if (!refused.isValid())
			return false;
		if (text.isEmpty())
			return false; // a key without text (End, an arrow): the text is asked at the next key
		const QLineEdit * edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
		if (isNumberKey(text) && refused.toString() == box->text()
			&& (edit == nullptr || (!edit->hasSelectedText()
				&& edit->cursorPosition() == box->property(FRACTION_CURSOR).toInt())))
		{
			return true;
		}
		box->setProperty(FRACTION_REFUSED, QVariant());
		return false;
	}
};

} // namespace


QString LanguageHandler::m_organization;
QString LanguageHandler::m_program;
QString LanguageHandler::m_languageFileName;

LanguageHandler & LanguageHandler::instance() {
	static LanguageHandler handler;
	return handler;
}

LanguageHandler::~LanguageHandler() {
	// the application object may already be gone at program exit: only delete
	delete m_appTranslator;
	delete m_qtTranslator;
}

void LanguageHandler::setup(const QString & organization, const QString & program,
	const QString & languageFileName)
{
	m_organization = organization;
	m_program = program;
	m_languageFileName = languageFileName;
}

QString LanguageHandler::langId() {
	const char * const FUNC_ID = "[LanguageHandler::langId]";
	// a store that is no file (a FIFO would hold QSettings for ever) is not read: the system's language
	QString id;
	if (SettingsWriteReason::openRefusal(m_organization, m_program).isEmpty())
		id = QSettings(m_organization, m_program).value("LangID", QString()).toString();
	if (id.isEmpty()) {
		id = QLocale::system().name();
		ZEK::postMessage(QString("System locale: '%1'.\n").arg(id).toStdString(), ZEK::MessageType::Progress,
			FUNC_ID, 2);
		int pos = id.indexOf('_');
		if (pos != -1)
			id = id.left(pos);
		ZEK::postMessage(QString("Translation required for locale: '%1'.\n").arg(id).toStdString(),
			ZEK::MessageType::Progress, FUNC_ID, 2);
	}
	if (id.isEmpty())
		id = "en";
	return id;
}

namespace {

/*! The number convention's filter of the application (setNumberConvention()). */
QPointer<DecimalCommaFilter> commaFilter;

} // namespace

void LanguageHandler::setNumberConvention() {
	// Numbers are shown and read with a decimal point in every language: the project files, the
	// tables filled with QString::number and the C-locale fallback of the number inputs all use it,
	// and a spin box reading with a decimal comma would take a typed point for a group separator
	// ("0.015" became 15). A comma is never read, neither as a group separator nor as the
	// decimal point: every number field refuses it with the reason naming the decimal point.
	QLocale loc(QLocale::English, QLocale::UnitedStates);
	loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
	QLocale::setDefault(loc);
	// the application object takes the C library's locale from the desktop: printf, strtod and
	// std::to_string then would write and read decimal commas
	std::setlocale(LC_NUMERIC, "C");
	// a decimal comma typed into a spin box is refused visibly (once per application)
	QCoreApplication * app = QCoreApplication::instance();
	if (app != nullptr && (commaFilter.isNull() || commaFilter->parent() != app)) {
		commaFilter = new DecimalCommaFilter(app);
		app->installEventFilter(commaFilter);
	}
}

namespace {

/*! The reason a field shows a text it does not take (LanguageHandler::setRefusedText()). */
const char * const REFUSED_TEXT = "Panelo_refusedText";

} // namespace

void LanguageHandler::setRefusedText(QObject * field, const QString & reason) {
	if (field != nullptr)
		field->setProperty(REFUSED_TEXT, reason.isEmpty() ? QVariant() : QVariant(reason));
}

QString LanguageHandler::refusedText(const QObject * field) {
	if (field == nullptr)
		return QString();
	const QString marked = field->property(REFUSED_TEXT).toString();
	// a number box tells its refused text by itself
	if (marked.isEmpty() && field->isWidgetType())
		return DecimalCommaFilter::shownRefusal(static_cast<const QWidget *>(field));
	return marked;
}

QWidget * LanguageHandler::refusedFieldIn(const QWidget * window) {
	if (window == nullptr)
		return nullptr;
	// the field with the focus first, then the others in the order of the window's children
	QWidget * focus = QApplication::focusWidget();
	for (QWidget * w = focus; w != nullptr; w = w->parentWidget()) {
		if (!refusedText(w).isEmpty() && inPlay(w, window)) {
			for (const QWidget * p = w; p != nullptr; p = p->parentWidget())
				if (p == window)
					return w;
			break;
		}
	}
	for (QWidget * w : window->findChildren<QWidget *>())
		if (!refusedText(w).isEmpty() && inPlay(w, window))
			return w;
	return nullptr;
}

bool LanguageHandler::holdRefusedText(QWidget * window) {
	QWidget * field = refusedFieldIn(window);
	if (field == nullptr)
		return false;
	if (field->window() != QApplication::activeWindow())
		field->window()->activateWindow();
	bringForward(field);
	field->setFocus(Qt::OtherFocusReason);
	if (!commaFilter.isNull())
		commaFilter->showHeld(field, refusedText(field));
	else
		showRefusal(field, refusedText(field));
	return true;
}

void LanguageHandler::storeLanguage(const QString & langId) {
	const char * const FUNC_ID = "[LanguageHandler::storeLanguage]";
	// a store that is no file or is write-protected is not written (the super-user would write over
	// the protection)
	QString file;
	QString refusal = SettingsWriteReason::storeRefusal(m_organization, m_program, &file);
	if (refusal.isEmpty()) {
		QSettings settings(m_organization, m_program);
		const QVariant former = settings.value("LangID");
		settings.setValue("LangID", langId);
		refusal = SettingsWriteReason::syncFailure(settings);
		if (refusal.isEmpty()) {
			m_writeProblem.clear();
			return;
		}
		// the store keeps what it failed to write for its next write (of any writer of this process):
		// the choice the user is told was not kept must not be stored later on
		if (former.isValid())
			settings.setValue("LangID", former);
		else
			settings.remove("LangID");
		file = settings.fileName();
	}
	m_writeProblem = QCoreApplication::translate("Panelo::LanguageHandler",
		"The language choice '%1' could not be saved in '%2': %3. The program starts in its former language "
		"next time.").arg(langId, QDir::toNativeSeparators(file), refusal);
	ZEK::postMessage(m_writeProblem.toStdString(), ZEK::MessageType::Error, FUNC_ID, -1);
}

QTranslator * LanguageHandler::loadTranslator(const QString & filePath) {
	QFileInfo info(filePath);
	if (!info.exists())
		return nullptr;
	QTranslator * translator = new QTranslator;
	if (!translator->load(info.completeBaseName(), info.absolutePath())) {
		delete translator;
		return nullptr;
	}
	return translator;
}

void LanguageHandler::installTranslator(QString langId) {
	const char * const FUNC_ID = "[LanguageHandler::installTranslator]";
	if (m_appTranslator != nullptr) {
		QCoreApplication::removeTranslator(m_appTranslator);
		delete m_appTranslator;
		m_appTranslator = nullptr;
	}
	if (m_qtTranslator != nullptr) {
		QCoreApplication::removeTranslator(m_qtTranslator);
		delete m_qtTranslator;
		m_qtTranslator = nullptr;
	}

	if (langId == "en") {
		storeLanguage("en");
		setNumberConvention();
		return;
	}

	const QString appFile = Directories::appTranslationFilePath(langId);
	const QString qtFile = Directories::qtTranslationFilePath(langId);
	ZEK::postMessage(QString("App translation file path = '%1'.\n").arg(appFile).toStdString(),
		ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postMessage(QString("Qt translation file path  = '%1'.\n").arg(qtFile).toStdString(),
		ZEK::MessageType::Progress, FUNC_ID, 1);

	m_qtTranslator = loadTranslator(qtFile);
	if (m_qtTranslator != nullptr) {
		QCoreApplication::installTranslator(m_qtTranslator);
		ZEK::postMessage("Qt translation file loaded successfully\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	}
	else {
		ZEK::postMessage(QString("Could not load system translator file: 'qt_%1'.\n").arg(langId).toStdString(),
			ZEK::MessageType::Progress, FUNC_ID, 1);
	}

	m_appTranslator = loadTranslator(appFile);
	if (m_appTranslator != nullptr) {
		ZEK::postMessage("Application translator loaded successfully\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		QCoreApplication::installTranslator(m_appTranslator);
		storeLanguage(langId);
	}
	else {
		ZEK::postMessage(QString("Could not load application translator file: '%1'.\n").arg(appFile).toStdString(),
			ZEK::MessageType::Progress, FUNC_ID, 1);
	}

	setNumberConvention();
}

} // namespace Panelo
