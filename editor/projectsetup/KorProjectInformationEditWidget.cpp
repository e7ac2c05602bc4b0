#include "KorProjectInformationEditWidget.h"
#include "ui_KorProjectInformationEditWidget.h"

#include <QSignalBlocker>

#include <KORVINA/Project.h>
#include <Panelo/SignalingTextEdit.h>

#include "KorProjectHandler.h"
#include "KorUndoProjectInformation.h"

KorProjectInformationEditWidget::KorProjectInformationEditWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorProjectInformationEditWidget)
{
	m_ui->setupUi(this);
}


KorProjectInformationEditWidget::~KorProjectInformationEditWidget() {
	delete m_ui;
}


void KorProjectInformationEditWidget::updateFromProject() {
	const KORVINA::Project & p = KorProjectHandler::instance()->project();
	const std::pair<QLineEdit *, const std::string *> edits[] = {
		{ m_ui->lineEditProjectName, &p.m_projectName },
		{ m_ui->lineEditLocation, &p.m_location },
		{ m_ui->lineEditConstructionID, &p.m_constructionID },
		{ m_ui->lineEditUser, &p.m_userName },
		{ m_ui->lineEditCompany, &p.m_company }
	};
	for (const auto & e : edits) {
		const QSignalBlocker blocker(e.first);
		e.first->setText(QString::fromStdString(*e.second));
	}
	{
		// loading the project's text is no edit: neither the editor nor its text edit report it
		const QSignalBlocker blocker(m_ui->textEditDescription);
		const QSignalBlocker textBlocker(m_ui->textEditDescription->textEdit());
		m_ui->textEditDescription->textEdit()->setHtml(QString::fromStdString(p.m_description));
	}
	for (const auto & e : edits)
		connect(e.first, &QLineEdit::editingFinished, this, &KorProjectInformationEditWidget::onEditingFinished,
			Qt::UniqueConnection);
	connect(m_ui->textEditDescription->textEdit(), &QTextEdit::textChanged,
		this, &KorProjectInformationEditWidget::onEditingFinished, Qt::UniqueConnection);
}


void KorProjectInformationEditWidget::onEditingFinished() {
	KORVINA::Project p;
	p.m_projectName = m_ui->lineEditProjectName->text().toStdString();
	p.m_location = m_ui->lineEditLocation->text().toStdString();
	p.m_constructionID = m_ui->lineEditConstructionID->text().toStdString();
	p.m_userName = m_ui->lineEditUser->text().toStdString();
	p.m_company = m_ui->lineEditCompany->text().toStdString();
	p.m_description = m_ui->textEditDescription->htmlBody().toStdString();
	KorUndoCommandBase::push(new KorUndoProjectInformation(p));
}
