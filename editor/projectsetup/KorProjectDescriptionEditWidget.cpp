/*
 * Moves the project comment between the open project and a rich text editor, using the document's
 * modified flag to tell typed text from loaded text. Loading clears the flag; the end of an edit
 * pushes an undo command only if the flag is set and the text differs from the stored one.
 */
#include "KorProjectDescriptionEditWidget.h"
#include "ui_KorProjectDescriptionEditWidget.h"

#include <QTextDocument>
#include <QTextEdit>

#include <KORVINA/Project.h>
#include <Panelo/SignalingTextEdit.h>

#include "KorProjectHandler.h"
#include "KorUndoProjectDescription.h"

KorProjectDescriptionEditWidget::KorProjectDescriptionEditWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorProjectDescriptionEditWidget)
{
	m_ui->setupUi(this);
	connect(m_ui->widgetRichTextEdit, &Panelo::RichTextEditWidget::editingFinished,
		this, &KorProjectDescriptionEditWidget::onEditingFinished);
}


KorProjectDescriptionEditWidget::~KorProjectDescriptionEditWidget() {
	delete m_ui;
}


void KorProjectDescriptionEditWidget::updateFromProject() {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (m_pushing || handler == nullptr || !handler->isValid())
		return;
	// a plain comment is shown as the text it is ("U < 0.24 & RH > 80 %" is no markup)
	const QString comment = QString::fromStdString(handler->project().m_comment);
	QTextEdit * text = m_ui->widgetRichTextEdit->textEdit();
	if (Qt::mightBeRichText(comment))
		text->setHtml(comment);
	else
		text->setPlainText(comment);
	// If a load left the flag set, merely leaving the editor could store a plain comment again as
	// HTML.
	text->document()->setModified(false);
}


void KorProjectDescriptionEditWidget::onEditingFinished() {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	// leaving the editor without typing stores nothing
	QTextDocument * document = m_ui->widgetRichTextEdit->textEdit()->document();
	if (!document->isModified())
		return;
	document->setModified(false);
	QString text = m_ui->widgetRichTextEdit->htmlBody();
	// One leading line break is dropped before comparing and storing, so "\n<p>a</p>" counts as
	// equal to a stored "<p>a</p>".
	if (!text.isEmpty() && text.at(0) == QLatin1Char('\n'))
		text.remove(0, 1);
	if (text == QString::fromStdString(handler->project().m_comment))
		return;
	// the command's modification notice reloads the views; this editor keeps its text
	struct PushingFlag {
		// The destructor resets the flag even if the push throws; a flag left at true would block
		// updateFromProject from then on.
		explicit PushingFlag(bool & flag) : m_flag(flag) { m_flag = true; }
		~PushingFlag() { m_flag = false; }
		bool & m_flag;
	} pushing(m_pushing);
	KorUndoCommandBase::push(new KorUndoProjectDescription(text));
}
