#ifndef KorDebugApplicationH
#define KorDebugApplicationH

#include <QApplication>

/*! The application object: an exception thrown by an event handler is logged and the program
	goes on with the next event. */
class KorDebugApplication : public QApplication {
	Q_OBJECT
public:
	KorDebugApplication(int & argc, char * argv[]) : QApplication(argc, argv) {}

	bool notify(QObject * receiver, QEvent * event) override;
};

#endif // KorDebugApplicationH
