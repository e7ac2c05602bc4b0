/*
 * Wraps a LanguageStringEditWidget3 in a dialog with Ok and Cancel buttons. No text is copied
 * here: the caller fills m_widget before running the dialog and reads the edited string back from
 * it after acceptance.
 */
#include "Panelo/LanguageStringEditDialog3.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "Panelo/LanguageStringEditWidget3.h"

namespace Panelo {

LanguageStringEditDialog3::LanguageStringEditDialog3(const std::string & currentLanguage, bool showLanguageSelection,
	QWidget * parent) :
	QDialog(parent),
	m_widget(new LanguageStringEditWidget3(currentLanguage, showLanguageSelection, this))
{
	QVBoxLayout * lay = new QVBoxLayout(this);
	lay->addWidget(m_widget);
	QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
	lay->addWidget(buttons);
	// Both buttons just close the dialog with a result code.
	connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &QDialog::accept);
	connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
	resize(1000, 300);
}

} // namespace Panelo
