#include "Panelo/LanguageHandler.h"

#include <clocale>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QToolTip>
#include <QVariant>
#include <QTranslator>
#include <QValidator>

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

/*! The text of a refused number: the field's range. */
QString rangeRefusal(const QAbstractSpinBox * box, const QString & number) {
	QString low, high;
	if (const QSpinBox * s = qobject_cast<const QSpinBox *>(box)) {
		low = box->locale().toString(s->minimum());
		high = box->locale().toString(s->maximum());
	}
	else if (const QDoubleSpinBox * d = qobject_cast<const QDoubleSpinBox *>(box)) {
		low = box->locale().toString(d->minimum(), 'g', 15);
		high = box->locale().toString(d->maximum(), 'g', 15);
	}
	return QCoreApplication::translate("Panelo::LanguageHandler",
		"Not taken: \"%1\" is no number this field holds (from %2 to %3, with a decimal point).")
		.arg(number, low, high);
}

/*! Shows a refusal below the box, with a beep. */
void showRefusal(QAbstractSpinBox * box, const QString & text) {
	QApplication::beep();
	QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
}

/*! The validator of a spin box's line edit, in front of the box's own: every text that reaches
	the line edit (typed, pasted, dropped, put in by an input method) follows the one number rule
	before the box reads it. In a decimal box a comma is the decimal point; a whole-number box
	refuses a decimal separator. The box's own reading would take a comma for a group separator
	and drop it when its range reaches 1000 ("1,5" became 15, "0,5" became 5). */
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
		if (input != m_box->specialValueText() && end > begin) {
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
				}
			}
			else {
				// a comma (or a point, where a box reads a decimal comma) is the decimal point,
				// never a group separator
				const QChar other = point == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
				bool separator = false;
				for (int i = begin; i < end; ++i) {
					if (input.at(i) != point && (input.at(i) == other || input.at(i) == group)) {
						separator = true;
						input[i] = point;
					}
				}
				if (separator) {
					const State state = m_boxValidator != nullptr ? m_boxValidator->validate(input, pos) : Acceptable;
					if (state == Invalid)
						m_refusal = QCoreApplication::translate("Panelo::LanguageHandler",
							"Numbers are typed with one decimal point (or comma) and without group separators.");
					return state;
				}
			}
		}
		const State state = m_boxValidator != nullptr ? m_boxValidator->validate(input, pos) : Acceptable;
		if (state != Invalid || input == m_box->specialValueText())
			return state;
		const QString number = input.mid(begin, end - begin);
		// a number with an exponent on the way ("1e", "1e-") is typed one key at a time: the
		// keys are taken, as the whole text pasted would be
		static const QRegularExpression exponentStarted(
			QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)[eE][+-]?$"));
		if (!isWholeNumberBox(m_box) && exponentStarted.match(number).hasMatch())
			return Intermediate;
		// no text is refused without the reason
		if (m_refusal.isEmpty())
			m_refusal = isWholeNumberBox(m_box) && number.contains(QRegularExpression(QStringLiteral("[eE]")))
				? wholeNumberExponentRefusal() : rangeRefusal(m_box, number);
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
	QObject::connect(edit, &QLineEdit::inputRejected, validator, [box, validator]() {
		if (!validator->refusal().isEmpty())
			showRefusal(box, validator->refusal());
	});
}

/*! Takes a comma typed into a decimal spin box as the decimal point. The spin boxes read a
	decimal point only and refuse the comma key without a sign: the digits after it would run
	together with those before ("0,5" became 5). A box that reads a decimal comma itself keeps
	its comma. A whole-number spin box refuses a decimal separator visibly (a tool tip) and with
	it the digits of the fraction that follow, so that "1,5" does not become 15. */
class DecimalCommaFilter : public QObject {
public:
	explicit DecimalCommaFilter(QObject * parent) : QObject(parent) {}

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
				break;
			}
			default:
				break;
		}
		if (event->type() == QEvent::FocusOut) {
			if (QAbstractSpinBox * box = qobject_cast<QAbstractSpinBox *>(watched))
				box->setProperty(FRACTION_REFUSED, QVariant());
			return false;
		}
		if (event->type() != QEvent::KeyPress)
			return false;
		QKeyEvent * key = static_cast<QKeyEvent *>(event);
		// the key goes to the box, or to its line edit when that has the focus of its own
		QObject * target = watched;
		if (qobject_cast<QLineEdit *>(watched) != nullptr && qobject_cast<QAbstractSpinBox *>(watched->parent()) != nullptr)
			target = watched->parent();
		QDoubleSpinBox * box = qobject_cast<QDoubleSpinBox *>(target);
		if (qobject_cast<QSpinBox *>(target) != nullptr || (box != nullptr && box->decimals() == 0))
			return wholeNumberKey(static_cast<QAbstractSpinBox *>(target), key);
		if (box == nullptr || key->text() != QLatin1String(","))
			return false;
		const QChar point = box->locale().decimalPoint();
		if (point == QLatin1Char(','))
			return false;
		QKeyEvent pointKey(QEvent::KeyPress, point == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_unknown,
			key->modifiers(), QString(point), key->isAutoRepeat(), key->count());
		QCoreApplication::sendEvent(watched, &pointKey);
		return true;
	}

private:
	static constexpr const char * FRACTION_REFUSED = "Panelo_fractionRefused";

	/*! A decimal separator in a whole-number box, and the digits typed after it, are refused. */
	static bool wholeNumberKey(QAbstractSpinBox * box, QKeyEvent * key) {
		const QString text = key->text();
		const QLineEdit * edit = box->findChild<QLineEdit *>();
		const bool exponent = text == QLatin1String("e") || text == QLatin1String("E");
		if (text == QLatin1String(",") || text == QLatin1String(".") || exponent) {
			// the digits after it are refused while the text stays as it was then (no selection)
			box->setProperty(FRACTION_REFUSED, box->text());
			showRefusal(box, exponent ? wholeNumberExponentRefusal() : wholeNumberRefusal());
			return true;
		}
		const QVariant refused = box->property(FRACTION_REFUSED);
		if (!refused.isValid())
			return false;
		// the exponent's sign goes with it
		const bool sign = text == QLatin1String("-") || text == QLatin1String("+") || text == QString(QChar(0x2212));
		if (text.size() == 1 && (text.at(0).isDigit() || sign) && refused.toString() == box->text()
			&& (edit == nullptr || !edit->hasSelectedText()))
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
	QSettings settings(m_organization, m_program);
	QString id = settings.value("LangID", QString()).toString();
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

void LanguageHandler::setNumberConvention() {
	// Numbers are shown and read with a decimal point in every language: the project files, the
	// tables filled with QString::number and the C-locale fallback of the number inputs all use it,
	// and a spin box reading with a decimal comma would take a typed point for a group separator
	// ("0.015" became 15). A comma is never read as a group separator: in text it is refused,
	// typed into a number spin box it is the decimal point.
	QLocale loc(QLocale::English, QLocale::UnitedStates);
	loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
	QLocale::setDefault(loc);
	// the application object takes the C library's locale from the desktop: printf, strtod and
	// std::to_string then would write and read decimal commas
	std::setlocale(LC_NUMERIC, "C");
	// a decimal comma typed into a decimal spin box is the decimal point, a whole-number spin box
	// refuses it visibly (once per application)
	static QPointer<QObject> commaFilter;
	QCoreApplication * app = QCoreApplication::instance();
	if (app != nullptr && (commaFilter.isNull() || commaFilter->parent() != app)) {
		commaFilter = new DecimalCommaFilter(app);
		app->installEventFilter(commaFilter);
	}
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
		QSettings settings(m_organization, m_program);
		settings.setValue("LangID", QString("en"));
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
		QSettings settings(m_organization, m_program);
		settings.setValue("LangID", langId);
	}
	else {
		ZEK::postMessage(QString("Could not load application translator file: '%1'.\n").arg(appFile).toStdString(),
			ZEK::MessageType::Progress, FUNC_ID, 1);
	}

	setNumberConvention();
}

} // namespace Panelo
