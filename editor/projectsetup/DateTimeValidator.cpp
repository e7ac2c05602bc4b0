#include "DateTimeValidator.h"

#include <QLineEdit>
#include <QPalette>

#include <ZEK/Time.h>

DateTimeValidator::DateTimeValidator(QLineEdit * lineEdit) :
	QValidator(lineEdit),
	m_lineEdit(lineEdit)
{
}


QValidator::State DateTimeValidator::validate(QString & input, int & /*pos*/) const {
	const ZEK::Time t = ZEK::Time::fromDateTimeString(input.toStdString());
	if (t.isValid()) {
		m_lineEdit->setPalette(QPalette());
		return Acceptable;
	}
	QPalette palette;
	palette.setColor(QPalette::Base, QColor("#ff7777"));
	m_lineEdit->setPalette(palette);
	return Intermediate;
}
