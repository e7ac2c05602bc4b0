#include "SolverUI/InfoDialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "SolverUI/MonospaceFont.h"

InfoDialog::InfoDialog(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
	setObjectName("InfoDialog");
	resize(400, 300);
	verticalLayout = new QVBoxLayout(this);
	verticalLayout->setObjectName("verticalLayout");
	plainTextEdit = new QPlainTextEdit(this);
	plainTextEdit->setObjectName("plainTextEdit");
	plainTextEdit->setReadOnly(true);
	verticalLayout->addWidget(plainTextEdit);
	buttonBox = new QDialogButtonBox(this);
	buttonBox->setObjectName("buttonBox");
	buttonBox->setOrientation(Qt::Horizontal);
	buttonBox->setStandardButtons(QDialogButtonBox::Ok);
	verticalLayout->addWidget(buttonBox);
	connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
	QMetaObject::connectSlotsByName(this);

	plainTextEdit->setFont(monospaceFont("Courier New", 9));
	setWindowTitle(tr("Korvina 6 Solver"));
	resize(1024, 768);
	setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
	buttonBox->setFocus();
}


InfoDialog::~InfoDialog() = default;


void InfoDialog::on_buttonBox_accepted() {
	close();
}
