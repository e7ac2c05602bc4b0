#include "DateTimeValidator.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>

#include <ZEK/Time.h>

#include <Panelo/LanguageHandler.h>

namespace {

/*! True for a text of six numbers as a date "dd.MM.yyyy hh:mm:ss" has them: one the user has
	typed to its end. */
bool isComplete(const QString & text) {
	static const QRegularExpression numbers(QStringLiteral(
		"^\\s*\\d+\\.\\d+\\.\\d{4,}\\s+-?\\d+:-?\\d+:-?\\d+\\s*$"));
	return numbers.match(text).hasMatch();
}

} // namespace

DateTimeValidator::DateTimeValidator(QLineEdit * lineEdit) :
	QValidator(lineEdit),
	m_lineEdit(lineEdit)
{
}


QValidator::State DateTimeValidator::validate(QString & input, int & /*pos*/) const {
	if (ZEK::Time::fromDateTimeString(input.toStdString()).isValid()) {
		m_lineEdit->setPalette(QPalette());
		Panelo::LanguageHandler::setRefusedText(m_lineEdit, QString());
		return Acceptable;
	}
	// a complete text naming a day or a time that does not exist is refused with the reason (it
	// was taken as another date: "31.02.2020" became 03.03.2020)
	Panelo::LanguageHandler::setRefusedText(m_lineEdit, isComplete(input)
		? QCoreApplication::translate("DateTimeValidator",
			"Not taken: \"%1\" is no date and time that exists: day.month.year hours:minutes:seconds with "
			"the days of the month (28 in February: the years have 365 days), hours 0-23, minutes and "
			"seconds 0-59.").arg(input.trimmed())
		: QString());
	QPalette palette;
	palette.setColor(QPalette::Base, QColor("#ff7777"));
	m_lineEdit->setPalette(palette);
	return Intermediate;
}
