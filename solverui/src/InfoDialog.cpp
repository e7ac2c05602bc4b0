#include "SolverUI/InfoDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "SolverUI/ColumnFit.h"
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


void InfoDialog::placeIn(const QRect & available) {
	// room for the frame and the title bar that the window manager adds
	const int frameWidth = 16;
	const int frameHeight = 40;
	const QSize size = QSize(1024, 768).boundedTo(QSize(available.width() - frameWidth, available.height() - frameHeight));
	resize(size);
	move(available.left() + std::max(0, (available.width() - size.width() - frameWidth) / 2),
		 available.top() + std::max(0, (available.height() - size.height() - frameHeight) / 2));

	// the width a line has in the text: the dialog's less its margins (and what the text takes)
	const QMargins margins = verticalLayout->contentsMargins();
	const int lineWidth = ColumnFit::lineWidth(plainTextEdit, size.width() - margins.left() - margins.right());
	const QStringList lines = plainTextEdit->toPlainText().split('\n');
	const QFont font = ColumnFit::fittingFont(plainTextEdit, lines, lineWidth, 9);
	plainTextEdit->setFont(font);
	// a screen too narrow even for the smallest font: the table scrolls sideways rather than
	// breaking its rows (as the solver's statistics do)
	plainTextEdit->setLineWrapMode(ColumnFit::fits(font, plainTextEdit, lines, lineWidth)
								   ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}


void InfoDialog::on_buttonBox_accepted() {
	close();
}
