#include "SolverUI/SolverMainWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Path.h>
#include <ZEK/Time.h>
#include <ZEK/UnitList.h>

#include <ODEKIT/IntegratorSundialsCVODE.h>

#include <KORVINA/ArgParser.h>

#include "SolverUI/ColumnFit.h"
#include "SolverUI/QVEXChartAxis.h"
#include "SolverUI/QVEXChartWidget.h"
#include "SolverUI/QVEXDefaultChartSeries.h"
#include "SolverUI/DisplayConnectionWatch.h"
#include "SolverUI/GUIMessageHandler.h"
#include "SolverUI/MonospaceFont.h"
#include "SolverUI/SmallestSizeChange.h"
#include "SolverUI/Solver1DProfileView.h"
#include "SolverUI/SolverThread.h"
#include "SolverUI/WrappedMessageView.h"

namespace {

/*! The text in double quotes when a shell would split or change it. */
QString shellQuoted(const QString & text) {
	static const QRegularExpression special("[\\s\"'$`\\\\;&|<>()*?#~]");
	if (!text.isEmpty() && !text.contains(special))
		return text;
	return "\"" + QString(text).replace("\\", "\\\\").replace("\"", "\\\"").replace("$", "\\$")
		.replace("`", "\\`") + "\"";
}

} // namespace

QString SolverMainWindow::quotedCommandLine(const KORVINA::ArgParser & args) {
	// the program and the project as they would be typed in a shell, then the options (a value
	// with blanks in quotes)
	QStringList parts;
	std::string positional;
	for (std::size_t i = 0; i < args.m_args.size(); ++i) {
		positional += (i > 0 ? " " : "") + args.m_args[i];
		parts << shellQuoted(QString::fromStdString(args.m_args[i]));
	}
	const std::string full = args.commandLine();
	const QString options = QString::fromStdString(full.substr(std::min(positional.size(), full.size())));
	for (QString option : options.split('\n', Qt::SkipEmptyParts)) {
		option = option.trimmed();
		if (option.isEmpty())
			continue;
		const int equals = option.indexOf('=');
		if (equals > 0)
			parts << option.left(equals + 1) + shellQuoted(option.mid(equals + 1));
		else
			parts << option;
	}
	return parts.join(' ');
}

namespace {


const char * const BUTTON_ID = "[SolverMainWindow::on_pushButton_clicked]";
const char * const SETUP_ID = "[SolverMainWindow::setupAndRunSolver]";

/*! Room for the frame and the title bar that the window manager adds. */
const QSize FRAME_SIZE(16, 40);

/*! Right margin of both statistics charts in pixels. */
const int RIGHT_MARGIN = 30;

/*! The font sizes of the console log and the statistics where their columns fit (smaller ones where not). */
const int CONSOLE_POINTS = 10;
const int STATISTICS_POINTS = 9;

/*! The smallest height of the statistics charts where the screen has room, and the least they give
	up to where it has not. */
const int STATISTICS_CHART_HEIGHT = 150;
const int SMALLEST_STATISTICS_CHART_HEIGHT = 100;
// the least height of the statistics' text, and where the window's room is short
const int STATISTICS_TEXT_HEIGHT = 120;
const int SHORT_STATISTICS_TEXT_HEIGHT = 44;
/*! The same for the width of each of the two charts side by side. */
const int STATISTICS_CHART_WIDTH = 250;
const int SMALLEST_STATISTICS_CHART_WIDTH = 180;

/*! The values in seconds converted into the unit. */
ZEK::UnitVector convertedFromSeconds(const std::vector<double> & values, const ZEK::Unit & unit) {
	ZEK::UnitVector v;
	v.m_unit = ZEK::Unit("s");
	v.m_data = values;
	v.convert(unit);
	return v;
}

/*! One value converted from seconds into the unit. */
double fromSeconds(double value, const ZEK::Unit & unit) {
	ZEK::UnitList::instance().convert(ZEK::Unit("s").id(), unit.id(), value);
	return value;
}

} // namespace


/*! The pages' holder: as large as the pages ask for, or, released, lower (the pages scroll, and it
	is wider by the scroll bar); it asks anew whenever the pages' sizes change. */
class SolverMainWindow::PagesScrollArea : public QScrollArea {
public:
	explicit PagesScrollArea(QWidget * parent) :
		QScrollArea(parent)
	{
		setFrameShape(QFrame::NoFrame);
		setWidgetResizable(true);
	}

	/*! The least height asked for below the pages' own, or -1 (none: as high as the pages ask). */
	int releasedHeight() const { return m_releasedHeight; }
	void setReleasedHeight(int height) {
		if (height >= 0)
			height = std::max(height, QScrollArea::minimumSizeHint().height());
		if (height == m_releasedHeight)
			return;
		m_releasedHeight = height;
		smallestSizeChanged(this);
	}

	QSize minimumSizeHint() const override {
		return ofPages(widget()->minimumSizeHint().expandedTo(widget()->minimumSize()));
	}
	QSize sizeHint() const override {
		return ofPages(widget()->sizeHint());
	}

protected:
	bool event(QEvent * event) override {
		// (the pages' sizes changed: the window's layout asks anew)
		if (event->type() == QEvent::LayoutRequest)
			updateGeometry();
		return QScrollArea::event(event);
	}

private:
	QSize ofPages(const QSize & pages) const {
		if (m_releasedHeight < 0)
			return pages;
		return QSize(pages.width() + verticalScrollBar()->sizeHint().width(), std::min(pages.height(), m_releasedHeight));
	}

	int m_releasedHeight = -1;
};


SolverMainWindow::SolverMainWindow(QWidget * parent) :
	QDialog(parent)
{
	setupForm();

	m_messageHandler = new GUIMessageHandler(this);
	connect(m_messageHandler, &GUIMessageHandler::newMessage, this, &SolverMainWindow::onNewMessage);
	connect(m_messageHandler, &GUIMessageHandler::lastLineOfMessage, this, &SolverMainWindow::onNewLastLine);
	ZEK::MessageRouter::instance().setActive(m_messageHandler);

	m_solverThread = new SolverThread(this);
	// a display that goes stops the run at once, before its start row when it has none yet
	m_displayWatch = DisplayConnectionWatch::ofApplication();
	m_solverThread->framework().setDisplayWatch(m_displayWatch.get());
	connect(m_solverThread, &QThread::finished, this, &SolverMainWindow::onSolverThreadFinished);
	connect(m_solverThread, &SolverThread::cacheUpdated, this, &SolverMainWindow::onCacheUpdated);

	setWindowTitle(tr("KORVINA 6 Graphical Solver - Version %1").arg("6.1.8"));
	widget1DProfiles->m_framework = &m_solverThread->framework();

	textBrowserConsoleLog->setFont(monospaceFont("Consolas", CONSOLE_POINTS));
	plainTextEditCurrentStats->setFont(monospaceFont("Consolas", STATISTICS_POINTS));
	// the statistics are a table: on a screen too narrow even for its smallest font it scrolls
	// sideways rather than breaking its rows
	plainTextEditCurrentStats->setLineWrapMode(QPlainTextEdit::NoWrap);
	plainTextEditCurrentStats->installEventFilter(this);
	textBrowserConsoleLog->setContextMenuPolicy(Qt::NoContextMenu);
	textBrowserConsoleLog->setReadOnly(true);
	textBrowserConsoleLog->setUndoRedoEnabled(false);
	// the scroll range of a hidden log is computed for a wrong height: the end is shown again
	// when the log appears or changes its size, unless the user has scrolled away from it
	textBrowserConsoleLog->installEventFilter(this);
	connect(textBrowserConsoleLog->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
		if (textBrowserConsoleLog->isVisible())
			m_logFollowsEnd = value == textBrowserConsoleLog->verticalScrollBar()->maximum();
	});
	// a range that grows later (the layout of long lines, a horizontal scroll bar that takes room)
	// keeps the end in view
	connect(textBrowserConsoleLog->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this]() {
		if (m_logFollowsEnd)
			scrollLogToEnd();
	});
	connect(m_messageHandler, &GUIMessageHandler::progressCaption, widget1DProfiles, &Solver1DProfileView::setProgressCaption);

	m_timeUnit = ZEK::Unit("s");
	m_stepUnit = ZEK::Unit("s");
	m_times.m_unit = m_timeUnit;
	m_times.m_data.assign(1, 0.0);
	m_rawTimes.assign(1, 0.0);
	m_stepSizes.m_unit = m_stepUnit;
	m_stepSizes.m_data.assign(1, 0.0);
	m_rawStepSizes.assign(1, 0.0);
	m_convergenceFailures.assign(1, 0.0);
	m_errorTestFailures.assign(1, 0.0);
	setupCharts();

	verticalLayout_2->setContentsMargins(0, 0, 0, 0);
	verticalLayout_4->setContentsMargins(0, 0, 0, 0);
	widget1DProfiles->layout()->setContentsMargins(0, 0, 0, 0);
	verticalLayout->setContentsMargins(0, 0, 0, 0);
	m_redrawChronometer.setInterval(0.2);
	m_stopSignalPoll = new QTimer(this);
	connect(m_stopSignalPoll, &QTimer::timeout, this, &SolverMainWindow::onStopSignalPoll);
	m_stopSignalPoll->start(50);
	setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
}


SolverMainWindow::~SolverMainWindow() {
	m_closeWhenFinished = true;
	// no running thread may be destroyed; a run that has just ended may still be closing its thread
	// (it no longer counts as running): the handler it wrote to and the run's objects go only after that
	if (m_solverThread != nullptr) {
		stopRunAndWait();
		// (the watch goes before the thread, which the window's children take with them)
		if (!m_solverThread->runEnded())
			m_solverThread->framework().setDisplayWatch(nullptr);
	}
	// the message handler goes with the window as its child; the router then falls back to its default
}


void SolverMainWindow::stopRunAndWait() {
	if (m_solverThread->isRunning())
		m_solverThread->framework().setAbortRequested(true);
	m_solverThread->wait();
}


int SolverMainWindow::endRunWithProcess() {
	if (m_solverThread == nullptr)
		return m_codeOfEndedRun;
	const bool running = m_solverThread->isRunning();
	stopRunAndWait();
	if (running && !m_solverThread->completed())
		ZEK::postMessage("The program is being ended (its display was lost, for instance): the simulation was stopped.",
						 ZEK::MessageType::Warning, "[main]", -1);
	// the run's objects end while the output root is held: a loss of its name then (the earlier
	// log files a continued run kept aside go only now) fails the run, as in the console solver
	widget1DProfiles->m_framework = nullptr;
	if (!m_solverThread->runEnded())
		m_solverThread->framework().setDisplayWatch(nullptr);
	m_solverThread->endRun();
	// (a run that reached its end before it noticed is complete, and says so itself)
	m_codeOfEndedRun = exitCode();
	delete m_solverThread;
	m_solverThread = nullptr;
	// the screen log is whole also when the process ends without its objects' destructors
	m_messageHandler->closeLogFile();
	return m_codeOfEndedRun;
}


void SolverMainWindow::placeIn(const QRect & available) {
	const QSize wanted(1200, 800);
	m_room = roomIn(available);
	layOutShort(false);
	fitIntoRoom();
	QSize size = wanted.boundedTo(m_room).expandedTo(minimumSizeHint());
	resize(size);
	placeTabs();
	// (tabs on top take height the charts then give up too)
	if (tabWidget->tabPosition() == QTabWidget::North) {
		fitIntoRoom();
		size = wanted.boundedTo(m_room).expandedTo(minimumSizeHint());
		resize(size);
	}
	m_placedSize = size;
	m_keptSmallest = minimumSizeHint();
	m_keptSize = size;
	const int x = available.left() + std::max(0, (available.width() - size.width() - FRAME_SIZE.width()) / 2);
	const int y = available.top() + std::max(0, (available.height() - size.height() - FRAME_SIZE.height()) / 2);
	move(x, y);
}


QSize SolverMainWindow::roomIn(const QRect & available) {
	return available.size() - FRAME_SIZE;
}


void SolverMainWindow::layOutShort(bool shortRoom) {
	gridLayout->removeWidget(label_2);
	gridLayout->removeWidget(lineEditCommandLine);
	gridLayout->addWidget(label_2, shortRoom ? 0 : 1, shortRoom ? 2 : 0);
	gridLayout->addWidget(lineEditCommandLine, shortRoom ? 0 : 1, shortRoom ? 3 : 1);
	plainTextEditCurrentStats->setMinimumHeight(shortRoom ? SHORT_STATISTICS_TEXT_HEIGHT : STATISTICS_TEXT_HEIGHT);
	// (and the margins around them narrow)
	if (m_styleMargins.isNull()) {
		m_styleMargins = verticalLayout_3->contentsMargins();
		m_jobDataMargins = gridLayout->contentsMargins();
	}
	const QMargins narrow(4, 2, 4, 2);
	verticalLayout_3->setContentsMargins(shortRoom ? narrow : m_styleMargins);
	gridLayout->setContentsMargins(shortRoom ? narrow : m_jobDataMargins);
	verticalLayout_3->setSpacing(shortRoom ? 2 : -1);
	widget1DProfiles->gridLayout->setVerticalSpacing(shortRoom ? 1 : -1);
	m_shortLayout = shortRoom;
	// (the job's data, the statistics' text and the profiles: their smallest sizes are cached up
	// to the window, which would else be laid out for the former ones)
	smallestSizeChanged(label_2);
	smallestSizeChanged(plainTextEditCurrentStats);
	smallestSizeChanged(widget1DProfiles);
	layout()->invalidate();
	layout()->activate();
}


void SolverMainWindow::fitIntoRoom() {
	PagesScrollArea * pages = static_cast<PagesScrollArea *>(scrollAreaPages);
	pages->setReleasedHeight(-1);
	fitChartsInto(m_room);
	// where the charts gave up all they can and the window is still higher than its room, the
	// job's data take a single line and the statistics' text fewer lines (it scrolls)
	layout()->activate();
	if (!m_shortLayout && minimumSizeHint().height() > m_room.height()) {
		layOutShort(true);
		fitChartsInto(m_room);
	}
	// a failure's text shows fewer lines at once where the charts gave up all they can (it scrolls),
	// also while its page is not the one in view
	WrappedMessageView * failure = widget1DProfiles->labelFailure;
	failure->setMaximumLines(WrappedMessageView::MAXIMUM_LINES);
	while (!failure->isHidden() && failure->maximumLines() > WrappedMessageView::SMALLEST_LINES) {
		layout()->activate();
		if (minimumSizeHint().height() <= m_room.height())
			break;
		failure->setMaximumLines(failure->maximumLines() - 1);
	}
	layout()->activate();
	// where all that is not enough (a short screen at a large scale or font), the pages scroll
	// inside the window, which takes its room with Abort and Close below them
	// (their scroll bar takes width the charts give up)
	if (minimumSizeHint().height() > m_room.height()) {
		fitChartsInto(m_room - QSize(pages->verticalScrollBar()->sizeHint().width(), 0));
		layout()->activate();
		pages->setReleasedHeight(pages->minimumSizeHint().height() - (minimumSizeHint().height() - m_room.height()));
		layout()->activate();
	}
}


void SolverMainWindow::fitChartsInto(const QSize & room) {
	// on a small screen the profile charts give up size first (their plots: the legends are drawn
	// whole below them): the progress bar and its lines under them stay in view
	// (and so do the statistics charts above their table)
	widget1DProfiles->reduceChartSize(0, 0);
	setStatisticsChartSize(STATISTICS_CHART_WIDTH, STATISTICS_CHART_HEIGHT);
	// (again while that helps: the charts' own legends, and the tabs going on top where the side is
	// too short for them, make the window's smallest size follow the charts' only in part)
	QSize profileReduction(0, 0);
	int statisticsWidthReduction = 0;
	int statisticsHeightReduction = 0;
	for (int pass = 0; pass < 8; ++pass) {
		const QSize smallest = minimumSizeHint();
		const QSize excess = smallest - room;
		if (excess.width() <= 0 && excess.height() <= 0)
			break;
		profileReduction += QSize(std::max(0, excess.width()), std::max(0, excess.height()));
		widget1DProfiles->reduceChartSize(profileReduction.width(), profileReduction.height());
		statisticsWidthReduction += std::max(0, minimumSizeHint().width() - room.width());
		const int width = std::max(SMALLEST_STATISTICS_CHART_WIDTH, STATISTICS_CHART_WIDTH - (statisticsWidthReduction + 1) / 2);
		setStatisticsChartSize(width, std::max(SMALLEST_STATISTICS_CHART_HEIGHT, STATISTICS_CHART_HEIGHT - statisticsHeightReduction));
		statisticsHeightReduction += std::max(0, minimumSizeHint().height() - room.height());
		setStatisticsChartSize(width, std::max(SMALLEST_STATISTICS_CHART_HEIGHT, STATISTICS_CHART_HEIGHT - statisticsHeightReduction));
		if (minimumSizeHint() == smallest)
			break;
	}
}


void SolverMainWindow::keepPlacedSize(bool ownSize) {
	if (m_room.isEmpty())
		return;
	fitIntoRoom();
	// (before the layout's own request, which would grow the window to its former smallest size);
	// a window grown for a former smallest size goes back to the size it was placed at, one the
	// user gave it keeps its size where it still may
	const QSize size = m_placedSize.expandedTo(minimumSizeHint());
	m_keptSmallest = minimumSizeHint();
	// (a size the user gave it that would make it higher than its room goes back to that size too)
	const QSize usersSize = this->size().expandedTo(minimumSizeHint());
	const bool placedAgain = ownSize || usersSize.height() > m_room.height();
	if (size != this->size() && (placedAgain || usersSize != this->size())) {
		resize(placedAgain ? size : usersSize);
		if (placedAgain)
			m_keptSize = this->size();
	}
}


bool SolverMainWindow::event(QEvent * event) {
	// (the size before the layout's own handling, which grows the window to its new smallest size)
	const bool ownSize = size() == m_keptSize;
	const bool handled = QDialog::event(event);
	if (event->type() == QEvent::Show && !m_followsScreen && windowHandle() != nullptr) {
		m_followsScreen = true;
		connect(windowHandle(), &QWindow::screenChanged, this, &SolverMainWindow::onScreenChanged);
	}
	// (a size the layout grew the window to from the one it was given is still the window's own)
	if (event->type() == QEvent::Resize && ownSize == false && !m_keptSize.isEmpty()
		&& size() == m_keptSize.expandedTo(minimumSizeHint()))
		m_keptSize = size();
	if (event->type() == QEvent::LayoutRequest && !m_room.isEmpty() && minimumSizeHint() != m_keptSmallest
		&& (minimumSizeHint().height() > m_room.height() || size() != m_placedSize))
		keepPlacedSize(ownSize);
	return handled;
}


void SolverMainWindow::onScreenChanged(QScreen * screen) {
	if (screen == nullptr || m_room.isEmpty())
		return;
	// (a taller room gives the pages back their height: they scroll no longer)
	m_room = roomIn(screen->availableGeometry());
	keepPlacedSize(size() == m_keptSize);
}


void SolverMainWindow::setStatisticsChartSize(int width, int height) {
	for (QVEXChartWidget * chart : { diagramTimeSteps, diagramFails }) {
		chart->setMinimumSize(width, height);
		smallestSizeChanged(chart);
	}
}


void SolverMainWindow::setupForm() {
	setObjectName("SolverMainWindow");
	resize(856, 661);
	verticalLayout_3 = new QVBoxLayout(this);
	verticalLayout_3->setObjectName("verticalLayout_3");

	groupBox = new QGroupBox(tr("Simulation Job Data"), this);
	groupBox->setObjectName("groupBox");
	gridLayout = new QGridLayout(groupBox);
	gridLayout->setObjectName("gridLayout");
	label = new QLabel(tr("Project file: "), groupBox);
	label->setObjectName("label");
	lineEditProjectFile = new QLineEdit(groupBox);
	lineEditProjectFile->setObjectName("lineEditProjectFile");
	lineEditProjectFile->setReadOnly(true);
	label_2 = new QLabel(tr("Command line arguments:"), groupBox);
	label_2->setObjectName("label_2");
	lineEditCommandLine = new QLineEdit(groupBox);
	lineEditCommandLine->setObjectName("lineEditCommandLine");
	lineEditCommandLine->setReadOnly(true);
	gridLayout->addWidget(label, 0, 0);
	gridLayout->addWidget(lineEditProjectFile, 0, 1);
	gridLayout->addWidget(label_2, 1, 0);
	gridLayout->addWidget(lineEditCommandLine, 1, 1);
	verticalLayout_3->addWidget(groupBox);

	tabWidget = new QTabWidget(this);
	tabWidget->setObjectName("tabWidget");
	tabWidget->setTabPosition(QTabWidget::West);

	tabLogfile = new QWidget;
	tabLogfile->setObjectName("tabLogfile");
	verticalLayout_2 = new QVBoxLayout(tabLogfile);
	verticalLayout_2->setObjectName("verticalLayout_2");
	textBrowserConsoleLog = new QPlainTextEdit(tabLogfile);
	textBrowserConsoleLog->setObjectName("textBrowserConsoleLog");
	verticalLayout_2->addWidget(textBrowserConsoleLog);
	tabWidget->addTab(tabLogfile, tr("Console output"));

	tab1DProfiles = new QWidget;
	tab1DProfiles->setObjectName("tab1DProfiles");
	verticalLayout_4 = new QVBoxLayout(tab1DProfiles);
	verticalLayout_4->setObjectName("verticalLayout_4");
	widget1DProfiles = new Solver1DProfileView(tab1DProfiles);
	widget1DProfiles->setObjectName("widget1DProfiles");
	verticalLayout_4->addWidget(widget1DProfiles);
	tabWidget->addTab(tab1DProfiles, tr("Current profiles"));

	tabSolverStats = new QWidget;
	tabSolverStats->setObjectName("tabSolverStats");
	verticalLayout = new QVBoxLayout(tabSolverStats);
	verticalLayout->setObjectName("verticalLayout");
	splitter = new QSplitter(Qt::Vertical, tabSolverStats);
	splitter->setObjectName("splitter");
	layoutWidget = new QWidget(splitter);
	layoutWidget->setObjectName("layoutWidget");
	horizontalLayout_2 = new QHBoxLayout(layoutWidget);
	horizontalLayout_2->setObjectName("horizontalLayout_2");
	horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
	diagramTimeSteps = new QVEXChartWidget(layoutWidget);
	diagramTimeSteps->setObjectName("diagramTimeSteps");
	diagramFails = new QVEXChartWidget(layoutWidget);
	diagramFails->setObjectName("diagramFails");
	horizontalLayout_2->addWidget(diagramTimeSteps);
	horizontalLayout_2->addWidget(diagramFails);
	splitter->addWidget(layoutWidget);
	plainTextEditCurrentStats = new QPlainTextEdit(splitter);
	plainTextEditCurrentStats->setObjectName("plainTextEditCurrentStats");
	// the statistics show their lines in full on a large screen, and scroll on a small one
	plainTextEditCurrentStats->setMinimumHeight(STATISTICS_TEXT_HEIGHT);
	plainTextEditCurrentStats->setBaseSize(plainTextEditCurrentStats->baseSize().width(), 230);
	splitter->addWidget(plainTextEditCurrentStats);
	verticalLayout->addWidget(splitter);
	tabWidget->addTab(tabSolverStats, tr("Solver Statistics"));
	tabWidget->setCurrentWidget(tabSolverStats);
	scrollAreaPages = new PagesScrollArea(this);
	scrollAreaPages->setObjectName("scrollAreaPages");
	scrollAreaPages->setWidget(tabWidget);
	verticalLayout_3->addWidget(scrollAreaPages);

	horizontalLayout = new QHBoxLayout;
	horizontalLayout->setObjectName("horizontalLayout");
	horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
	pushButtonAbort = new QPushButton(tr("Abort"), this);
	pushButtonAbort->setObjectName("pushButtonAbort");
	pushButtonClose = new QPushButton(tr("Close"), this);
	pushButtonClose->setObjectName("pushButtonClose");
	horizontalLayout->addWidget(pushButtonAbort);
	horizontalLayout->addWidget(pushButtonClose);
	verticalLayout_3->addLayout(horizontalLayout);

	QMetaObject::connectSlotsByName(this);
}


void SolverMainWindow::setupCharts() {
	diagramTimeSteps->setY2AxisVisible(false);
	diagramTimeSteps->x1Axis()->setLabel(tr("Simulation time [%1]").arg("s"));
	diagramTimeSteps->y1Axis()->setLabel(tr("Time step size [%1]").arg("s"));
	diagramTimeSteps->y1Axis()->setNumberFormat('f');
	diagramTimeSteps->setMarginLeft(70);
	// room for the right half of the last time label, which is centred on the plot's right edge
	diagramTimeSteps->setMarginRight(RIGHT_MARGIN);
	diagramTimeSteps->setMarginTop(10);
	// (a largest step of a whole tick, 1 h say, is not drawn on the top frame)
	diagramTimeSteps->setHeadroomAbove(true);
	m_timeStepSeries = new QVEXDefaultChartSeries(diagramTimeSteps);
	diagramTimeSteps->addSeries(m_timeStepSeries);

	diagramFails->setX2AxisVisible(false);
	diagramFails->x1Axis()->setLabel(tr("Simulation time [%1]").arg("s"));
	diagramFails->y1Axis()->setLabel(tr("Fails"));
	diagramFails->y1Axis()->setNumberFormat('f');
	diagramFails->y1Axis()->setPrecision(0);
	diagramFails->setMarginLeft(70);
	diagramFails->setMarginRight(RIGHT_MARGIN);
	diagramFails->setMarginTop(10);
	diagramFails->setHeadroomAbove(true);
	m_convergenceFailureSeries = new QVEXDefaultChartSeries(diagramFails);
	m_convergenceFailureSeries->setName(tr("Convergence failures"));
	diagramFails->addSeries(m_convergenceFailureSeries);
	m_errorTestFailureSeries = new QVEXDefaultChartSeries(diagramFails);
	m_errorTestFailureSeries->setName(tr("Error test failures"));
	diagramFails->addSeries(m_errorTestFailureSeries);
	diagramFails->setLegendVisible(true);
	attachSeriesData();
}


void SolverMainWindow::attachSeriesData() {
	const int n = static_cast<int>(m_times.m_data.size());
	m_timeStepSeries->setData(n, m_times.m_data.data(), m_stepSizes.m_data.data());
	m_convergenceFailureSeries->setData(n, m_times.m_data.data(), m_convergenceFailures.data());
	m_errorTestFailureSeries->setData(n, m_times.m_data.data(), m_errorTestFailures.data());
}


void SolverMainWindow::setupAndRunSolver(const KORVINA::ArgParser & args) {
	m_solverThread->setupDirectories(args);
	const KORVINA_MODEL::Directories & dirs = m_solverThread->model().dirs();

	if (args.flagEnabled(ZEK::SolverArgsParser::DO_RESTART_INFO)) {
		m_restartInfoMode = true;
		m_restartListed = ODEKIT::SolverControlFramework::printRestartFileInfo(ZEK::Path(dirs.varDir.str()
																						 + "/restart.bin"));
		return;
	}

	// the output root is taken as by the console solver: a refused lock starts no run
	std::string lockError;
	if (!m_solverThread->startSession(*ZEK::MessageRouter::instance().active(),
									  ZEK::string2val<int>(args.option(ZEK::SolverArgsParser::DO_VERBOSITY_LEVEL)),
									  lockError))
		throw ZEK::Exception(lockError, SETUP_ID);

	if (args.m_args.size() >= 2) {
		const QString projectFile = QString::fromStdString(ZEK::Path(args.m_args[1]).str());
		lineEditProjectFile->setText(projectFile.section(QLatin1Char('/'), -1));
	}
	lineEditCommandLine->setText(quotedCommandLine(args));

	m_closeWhenFinished = args.flagEnabled(ZEK::SolverArgsParser::DO_CLOSE_ON_EXIT);

	tabWidget->setTabEnabled(tabWidget->indexOf(tab1DProfiles), false);
	tabWidget->setTabEnabled(tabWidget->indexOf(tabSolverStats), false);
	tabWidget->setCurrentWidget(tabLogfile);

	m_redrawChronometer.start();
	m_solverThread->start();
}


int SolverMainWindow::exitCode() const {
	if (m_solverThread == nullptr)
		return m_codeOfEndedRun;
	// the signal counts once it came, also when the run ended on it before the window saw it; a
	// run that reached its end before it noticed the signal is complete, as in the console solver
	const int stopSignal = m_stopSignal != 0 ? m_stopSignal
		: ODEKIT::SolverControlFramework::signalStopRequest().load() ? ODEKIT::SolverControlFramework::stopSignal() : 0;
	const bool completed = !m_restartInfoMode && m_solverThread->isFinished() && m_solverThread->completed();
	// (a signal that closed the window of a complete run, left waiting for Close, still gives 128 + the signal)
	if (stopSignal != 0 && (!completed || !m_signalBeforeRunEnd))
		return 128 + stopSignal;
	// (a listing that listed nothing, its restart file missing or unreadable, fails as the console's)
	if (m_restartInfoMode)
		return m_restartListed ? 0 : 1;
	return completed ? 0 : 1;
}


void SolverMainWindow::onNewMessage(QString html) {
	const bool follow = m_logFollowsEnd;
	textBrowserConsoleLog->appendHtml(html);
	m_logFollowsEnd = follow;
	if (follow)
		scrollLogToEnd();
}


void SolverMainWindow::scrollLogToEnd() {
	if (!textBrowserConsoleLog->isVisible())
		return;
	QScrollBar * bar = textBrowserConsoleLog->verticalScrollBar();
	bar->setValue(bar->maximum());
}


bool SolverMainWindow::eventFilter(QObject * watched, QEvent * event) {
	// the tables of the log and the statistics keep their columns in the width they are given
	if (event->type() == QEvent::Resize && (watched == textBrowserConsoleLog || watched == plainTextEditCurrentStats)) {
		QPlainTextEdit * edit = static_cast<QPlainTextEdit *>(watched);
		const QFont font = ColumnFit::fittingFont(edit, ColumnFit::lineWidth(edit, edit->width()),
												  edit == textBrowserConsoleLog ? CONSOLE_POINTS : STATISTICS_POINTS);
		if (font != edit->font())
			edit->setFont(font);
	}
	if (watched == textBrowserConsoleLog && m_logFollowsEnd
		&& (event->type() == QEvent::Show || event->type() == QEvent::Resize))
	{
		// after the log's own handling, which sets the new scroll range
		QTimer::singleShot(0, this, [this]() {
			if (m_logFollowsEnd)
				scrollLogToEnd();
		});
	}
	return QDialog::eventFilter(watched, event);
}


void SolverMainWindow::placeTabs() {
	// the height the tab widget has in the window as it is laid out now, beside the height its tabs'
	// labels take on the side
	tabWidget->setTabPosition(QTabWidget::West);
	layout()->invalidate();
	layout()->activate();
	// (the height in view: pages that scroll are higher than that)
	if (tabWidget->tabBar()->sizeHint().height() > scrollAreaPages->height())
		tabWidget->setTabPosition(QTabWidget::North);
}


void SolverMainWindow::onNewLastLine(QString line) {
	m_lastLine = line;
	// (the failure of a run stays in view: the lines after it are on the console page)
	if (!m_runFailed)
		widget1DProfiles->setProgressLine(line);
}


void SolverMainWindow::onCacheUpdated() {
	// (a refresh still on its way once the run's objects ended has nothing left to show)
	if (m_solverThread == nullptr || m_solverThread->runEnded())
		return;
	MonitoringSolverFramework & framework = m_solverThread->framework();
	QMutexLocker lock(&framework.m_cacheMutex);

	const double t = framework.m_time;
	const double h = framework.m_lastStepSize;
	m_rawTimes.push_back(t);
	m_rawStepSizes.push_back(h);
	m_convergenceFailures.push_back(framework.m_convergenceFailures);
	m_errorTestFailures.push_back(framework.m_errorTestFailures);
	m_statisticsText = framework.m_statisticsText;

	m_times.m_data.push_back(fromSeconds(t, m_timeUnit));
	m_stepSizes.m_data.push_back(fromSeconds(h, m_stepUnit));

	// the step unit follows the largest step so far, not the newest one
	const ZEK::Unit timeUnit(ZEK::Time::bestTimeUnit(t));
	const ZEK::Unit stepUnit(ZEK::Time::bestTimeUnit(*std::max_element(m_rawStepSizes.begin(), m_rawStepSizes.end())));
	const bool timeUnitChanged = (timeUnit != m_timeUnit);
	const bool stepUnitChanged = (stepUnit != m_stepUnit);
	if (timeUnitChanged) {
		m_timeUnit = timeUnit;
		m_times = convertedFromSeconds(m_rawTimes, m_timeUnit);
	}
	if (stepUnitChanged) {
		m_stepUnit = stepUnit;
		m_stepSizes = convertedFromSeconds(m_rawStepSizes, m_stepUnit);
	}
	// The arrays may have moved. Everything below can redraw the charts (a title change does at
	// once), so the series are pointed at the current arrays first.
	attachSeriesData();

	if (m_rawStepSizes.size() == 2) {
		tabWidget->setTabEnabled(tabWidget->indexOf(tabSolverStats), true);
		if (framework.modelMonitorData().hasProfile()) {
			tabWidget->setTabEnabled(tabWidget->indexOf(tab1DProfiles), true);
			tabWidget->setCurrentWidget(tab1DProfiles);
		}
		else {
			tabWidget->removeTab(tabWidget->indexOf(tab1DProfiles));
		}
	}
	if (timeUnitChanged) {
		const QString title = tr("Simulation time [%1]").arg(QString::fromStdString(m_timeUnit.name()));
		diagramTimeSteps->x1Axis()->setLabel(title);
		diagramFails->x1Axis()->setLabel(title);
	}
	if (stepUnitChanged)
		diagramTimeSteps->y1Axis()->setLabel(tr("Time step size [%1]").arg(QString::fromStdString(m_stepUnit.name())));

	if (!m_solverThread->isRunning() || m_redrawChronometer.intervalCompleted()) {
		diagramTimeSteps->updateChart();
		diagramFails->updateChart();
		plainTextEditCurrentStats->setPlainText(QString::fromStdString(m_statisticsText));
		if (tabWidget->indexOf(tab1DProfiles) != -1) {
			// (a failed run's last profiles are drawn, its bar stays where it stopped)
			QProgressBar * bar = widget1DProfiles->progressBar;
			const int stoppedAt = bar->value();
			const QSize smallest = widget1DProfiles->minimumSizeHint();
			widget1DProfiles->updateProfiles(m_rawTimes.back());
			// (the first profiles bring the charts' legends)
			if (widget1DProfiles->minimumSizeHint() != smallest)
				keepPlacedSize(size() == m_keptSize);
			if (m_runFailed)
				bar->setValue(stoppedAt);
		}
	}
}


void SolverMainWindow::onSolverThreadFinished() {
	pushButtonAbort->setEnabled(false);
	m_signalBeforeRunEnd = ODEKIT::SolverControlFramework::signalStopRequest().load();
	// a run that ended with an error (not one the user or a stop signal aborted) says so on the
	// first page, and is not shown as run to its end: its bar stays where it stopped
	const bool failed = !m_solverThread->completed() && m_stopSignal == 0 && !m_signalBeforeRunEnd
		&& !m_solverThread->framework().stopRequested() && !m_restartInfoMode;
	const QString critical = m_lastLine;
	ZEK::postMessage("Solver thread has finished.\n", ZEK::MessageType::Progress, BUTTON_ID, -1);
	if (failed) {
		m_runFailed = true;
		showRunFailure(critical);
	}
	// a run that failed names in its closing lines the log files that could not be written completely
	if (!m_solverThread->completed())
		m_solverThread->nameCutLogFiles();
	if (m_closeWhenFinished) {
		close();
		return;
	}
	MonitoringSolverFramework & framework = m_solverThread->framework();
	// CVODE runs get a last update, also when they were too short for a refresh
	const ODEKIT::IntegratorSundialsCVODE * cvode = dynamic_cast<const ODEKIT::IntegratorSundialsCVODE *>(framework.integrator());
	if (cvode == nullptr || cvode->statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps) == 0)
		return;
	framework.m_lastRefresh = MonitoringSolverFramework::ForceRefresh;
	framework.setAbortRequested(false);
	try {
		framework.writeProgress(cvode->t(), false);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return;
	}
	onCacheUpdated();
}


void SolverMainWindow::showRunFailure(const QString & reason) {
	// (the errors' long lines are on the console page, which keeps them whole; the failure's own
	// text wraps within the window's width)
	const QString text = tr("The run failed: %1\nThe errors are on the page 'Console output'.")
		.arg(reason.trimmed().isEmpty() ? tr("it ended with an error.") : reason.trimmed());
	widget1DProfiles->showFailure(text);
	keepPlacedSize(size() == m_keptSize);
	// where the pages scroll in a short room, the failure's text is brought into view (once the
	// layout placed it)
	QTimer::singleShot(0, this, [this]() {
		const QWidget * failure = widget1DProfiles->labelFailure;
		if (failure->isVisible())
			scrollAreaPages->ensureWidgetVisible(widget1DProfiles->labelFailure, 0, 0);
	});
}


void SolverMainWindow::requestAbort() {
	ZEK::postMessage("Signaling solver thread to abort.\n", ZEK::MessageType::Progress, BUTTON_ID, -1);
	m_solverThread->framework().setAbortRequested(true);
}


void SolverMainWindow::onStopSignalPoll() {
	if (!ODEKIT::SolverControlFramework::signalStopRequest().load())
		return;
	m_stopSignalPoll->stop();
	m_stopSignal = ODEKIT::SolverControlFramework::stopSignal();
	// as the console solver: a run set up ends before its start row, one with rows after its
	// step with its check point and its own summary; nobody may be left to press Close
	if (m_solverThread->isRunning()) {
		m_closeWhenFinished = true;
		requestAbort();
	}
	else {
		close();
	}
}


void SolverMainWindow::on_pushButtonAbort_clicked() {
	if (m_solverThread->isRunning())
		requestAbort();
}


void SolverMainWindow::on_pushButtonClose_clicked() {
	if (m_solverThread->isRunning()) {
		m_closeWhenFinished = true;
		requestAbort();
	}
	else {
		close();
	}
}


void SolverMainWindow::closeEvent(QCloseEvent * event) {
	if (m_solverThread->isRunning()) {
		on_pushButtonClose_clicked();
		event->ignore();
	}
	else {
		event->accept();
	}
}
