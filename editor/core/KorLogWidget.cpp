#include "KorLogWidget.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextStream>
#include <QVBoxLayout>

KorLogWidget::KorLogWidget(QWidget * parent) :
	QWidget(parent)
{
	QVBoxLayout * lay = new QVBoxLayout(this);
	m_textEdit = new QPlainTextEdit(this);
	lay->addWidget(m_textEdit);
	lay->setMargin(0);
	setLayout(lay);

	QFont f("Courier New", 9);
	// no Courier New on most Linux desktops: let the font matcher pick a monospace face
	f.setStyleHint(QFont::Monospace);
	m_textEdit->setFont(f);
	m_textEdit->setContextMenuPolicy(Qt::NoContextMenu);
	m_textEdit->setReadOnly(true);
	m_textEdit->setUndoRedoEnabled(false);
	m_textEdit->setWordWrapMode(QTextOption::NoWrap);
	// the log dock shrinks with the window on small screens
	setMinimumHeight(60);
}


QString KorLogWidget::colorOfType(int type) {
	switch (type) {
		case 2 : return "#aa8800";
		case 3 : return "#bb0000";
		case 4 : return "#808000";
		default: return "#000000";
	}
}


QString KorLogWidget::colorOfLogLine(const QString & line) {
	if (line.contains("[Warning"))
		return "#aa8800";
	if (line.contains("[Error"))
		return "#bb0000";
	return "#000000";
}


void KorLogWidget::clear() {
	m_textEdit->clear();
}


void KorLogWidget::onMsgReceived(int type, QString msgText) {
	if (msgText.endsWith('\n'))
		msgText.chop(1);
	if (msgText.endsWith("\r\n"))
		msgText.chop(2);
	appendLine(msgText, colorOfType(type));
}


void KorLogWidget::appendLine(const QString & text, const QString & color) {
	QScrollBar * bar = m_textEdit->verticalScrollBar();
	const bool atEnd = (bar->value() == bar->maximum());
	// the text is shown as written: markup characters in it must not be taken as HTML
	m_textEdit->appendHtml(QString("<span style=\"white-space:pre; color:%2\">%1</span>")
		.arg(text.toHtmlEscaped(), color));
	if (atEnd)
		bar->setValue(bar->maximum());
}


void KorLogWidget::showLogFile(const QString & logFilePath) {
	clear();
	QFile file(logFilePath);
	if (!file.open(QIODevice::ReadOnly)) {
		m_textEdit->appendPlainText(tr("Cannot open logfile '%1'.").arg(logFilePath));
		return;
	}
	QTextStream in(&file);
	in.setCodec("UTF-8");
	for (QString line = in.readLine(); !line.isNull(); line = in.readLine())
		appendLine(line, colorOfLogLine(line));
}
