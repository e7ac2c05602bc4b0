/*
 * Moves six project texts between the open project and the input fields and turns typed changes
 * into undo commands. updateFromProject loads the fields and then connects them, so it has to run
 * before an edit can be stored. The connected signals share one slot, which collects the texts in
 * a new Project and pushes a single command for them.
 */
#include "KorProjectInformationEditWidget.h"
#include "ui_KorProjectInformationEditWidget.h"

#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>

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
		// setText also clears the line edit's modified flag, so loaded text does not count as
		// typed in onEditingFinished.
		e.first->setText(QString::fromStdString(*e.second));
	}
	{
		// loading the project's text is no edit: neither the editor nor its text edit report it
		const QSignalBlocker blocker(m_ui->textEditDescription);
		const QSignalBlocker textBlocker(m_ui->textEditDescription->textEdit());
		// a plain description is shown as the text it is ("U < 0.24 & RH > 80 %" is no markup)
		const QString description = QString::fromStdString(p.m_description);
		QTextEdit * text = m_ui->textEditDescription->textEdit();
		if (Qt::mightBeRichText(description))
			text->setHtml(description);
		else
			text->setPlainText(description);
		text->document()->setModified(false);
	}
	// The unique connection lets this method run again after each reload; otherwise one edit would
	// call the slot once per earlier load.
	for (const auto & e : edits)
		connect(e.first, &QLineEdit::editingFinished, this, &KorProjectInformationEditWidget::onEditingFinished,
			Qt::UniqueConnection);
	connect(m_ui->textEditDescription->textEdit(), &QTextEdit::textChanged,
		this, &KorProjectInformationEditWidget::onEditingFinished, Qt::UniqueConnection);
}


void KorProjectInformationEditWidget::onEditingFinished() {
	// only what the user typed is stored: leaving a field without typing changes nothing
	const KORVINA::Project & current = KorProjectHandler::instance()->project();
	// Only the six texts are filled in here; the other members of p keep their defaults and do not
	// describe the open project.
	KORVINA::Project p;
	bool changed = false;
	const std::pair<QLineEdit *, std::string KORVINA::Project::*> edits[] = {
		{ m_ui->lineEditProjectName, &KORVINA::Project::m_projectName },
		{ m_ui->lineEditLocation, &KORVINA::Project::m_location },
		{ m_ui->lineEditConstructionID, &KORVINA::Project::m_constructionID },
		{ m_ui->lineEditUser, &KORVINA::Project::m_userName },
		{ m_ui->lineEditCompany, &KORVINA::Project::m_company }
	};
	for (const auto & e : edits) {
		p.*e.second = current.*e.second;
		// An untouched field passes on the project's text as it is. A touched one whose text ends
		// up the same, such as "A" changed to "B" and back, leaves changed as it was.
		if (e.first->isModified()) {
			e.first->setModified(false);
			const std::string text = e.first->text().toStdString();
			changed = changed || text != current.*e.second;
			p.*e.second = text;
		}
	}
	p.m_description = current.m_description;
	QTextDocument * document = m_ui->textEditDescription->textEdit()->document();
	if (document->isModified()) {
		// The flag is cleared before the push, so the same typing is not taken up again by a later
		// signal from another field.
		document->setModified(false);
		const std::string text = m_ui->textEditDescription->htmlBody().toStdString();
		changed = changed || text != current.m_description;
		p.m_description = text;
	}
	if (changed)
		KorUndoCommandBase::push(new KorUndoProjectInformation(p));
}
