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
#include <QSettings>
#include <QSpinBox>
#include <QToolTip>
#include <QVariant>
#include <QTranslator>

#include <ZEK/MessageRouter.h>
#include <ZEK/MessageType.h>

#include "Panelo/Directories.h"

namespace Panelo {

namespace {

/*! Takes a comma typed into a decimal spin box as the decimal point. The spin boxes read a
	decimal point only and refuse the comma key without a sign: the digits after it would run
	together with those before ("0,5" became 5). A box that reads a decimal comma itself keeps
	its comma. A whole-number spin box refuses a decimal separator visibly (a tool tip) and with
	it the digits of the fraction that follow, so that "1,5" does not become 15. */
class DecimalCommaFilter : public QObject {
public:
	explicit DecimalCommaFilter(QObject * parent) : QObject(parent) {}

	bool eventFilter(QObject * watched, QEvent * event) override {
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
		if (text == QLatin1String(",") || text == QLatin1String(".")) {
			// the digits after it are refused while the text stays as it was then (no selection)
			box->setProperty(FRACTION_REFUSED, box->text());
			QApplication::beep();
			QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
				QCoreApplication::translate("Panelo::LanguageHandler",
					"This field takes whole numbers: the decimal separator and the digits after it are not taken."),
				box);
			return true;
		}
		const QVariant refused = box->property(FRACTION_REFUSED);
		if (!refused.isValid())
			return false;
		if (text.size() == 1 && text.at(0).isDigit() && refused.toString() == box->text()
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
