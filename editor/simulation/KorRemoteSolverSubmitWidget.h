#ifndef KorRemoteSolverSubmitWidgetH
#define KorRemoteSolverSubmitWidgetH

#include <QWidget>

/*! The page of the start widget that submits the project to a remote solver server.
	It is empty until the remote solver client is available. */
class KorRemoteSolverSubmitWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorRemoteSolverSubmitWidget(QWidget * parent = nullptr);
};

#endif // KorRemoteSolverSubmitWidgetH
