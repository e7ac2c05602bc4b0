#include "SolverUI/GUIMessageHandler.h"

#include <QStringList>

namespace {

/*! The function id of the solver's progress lines. */
const char * const PROGRESS_LINE_SOURCE = "[SolverFeedback::writeFeedback]";

} // namespace

GUIMessageHandler::GUIMessageHandler(QObject * parent) :
	QObject(parent)
{
}


void GUIMessageHandler::writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID, int verbose) {
	int consoleVerbosity = 0;
	int indentation = 0;
	{
		std::lock_guard<std::mutex> lock(m_outputMutex);
		ZEK::MessageHandler::writeMessage(msg, type, functionID, verbose);
		consoleVerbosity = m_consoleVerbosity;
		indentation = m_indentation;
	}
	if (type != ZEK::MessageType::Error && type != ZEK::MessageType::Debug && consoleVerbosity < verbose)
		return;

	QString text = QString::fromUtf8(msg.data(), static_cast<int>(msg.size()));
	// one final line end goes, a CR LF as a whole
	if (text.endsWith(QLatin1String("\r\n")))
		text.chop(2);
	else if (text.endsWith(QLatin1Char('\n')))
		text.chop(1);
	if (indentation > 0)
		text.prepend(QString(2*indentation, QLatin1Char(' ')));

	const QStringList lines = text.split(QLatin1Char('\n'));
	// the solver's progress lines come now and then after the line of their column captions;
	// the captions stand above progress lines only
	QString caption;
	if (functionID == PROGRESS_LINE_SOURCE) {
		std::lock_guard<std::mutex> lock(m_outputMutex);
		if (lines.size() >= 2 && lines[lines.size() - 2].trimmed().startsWith(QLatin1String("Simtime ")))
			m_progressCaption = lines[lines.size() - 2];
		caption = m_progressCaption;
	}
	emit newMessage(htmlFragment(text, type));
	emit progressCaption(caption);
	emit lastLineOfMessage(lines.last());
}


QString GUIMessageHandler::htmlFragment(const QString & text, ZEK::MessageType type) {
	QString escaped = text;
	// "&" first, so that the entities written below stay as they are
	escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
	escaped.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
	escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
	escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
	escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));

	const char * color = "#000000";
	switch (type) {
		case ZEK::MessageType::Warning	: color = "#aa8800"; break;
		case ZEK::MessageType::Error	: color = "#bb0000"; break;
		case ZEK::MessageType::Debug	: color = "#808000"; break;
		default							: break;
	}
	// one substitution, so that a "%1" inside the message never takes the colour
	return QString("<span style=\"white-space:pre; color:%2\">%1</span>").arg(escaped, QLatin1String(color));
}
