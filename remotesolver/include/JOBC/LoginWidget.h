#ifndef JOBC_LoginWidgetH
#define JOBC_LoginWidgetH

#include <QWidget>

class QStringListModel;

namespace Ui {
	class LoginWidget;
}

namespace JOBC {

class RemoteSolverClientBase;

/*! Server address, port, user name and password of the remote solver login, the Login and
	Logout buttons and the last status messages of the client.

	Address list, port and user name are remembered in the settings; the password is never
	stored: only its digest leaves the widget, in the login message.
*/
class LoginWidget : public QWidget {
	Q_OBJECT
public:
	/*! Number of status lines kept. */
	static const int MAX_STATUS_LINES = 10;

	explicit LoginWidget(QWidget * parent = nullptr);
	~LoginWidget() override;

	/*! Remembers the client (not owned) and follows its status messages and state. */
	void setClientBase(RemoteSolverClientBase * clientBase);
	/*! Reads address list, port and user name from the settings of that organisation and application. */
	void readSettings(const QString & organization, const QString & application);
	/*! Writes address list, port (when valid) and user name. */
	void writeSettings() const;

public slots:
	void onAddStatusMessage(QString text);
	void onConnectionStateChanged(bool connected);
	void onConnectionEstablished();

private slots:
	void on_pushButtonLogin_clicked();
	void on_pushButtonLogout_clicked();
	void on_lineEditPassword_returnPressed();

private:
	Ui::LoginWidget *			m_ui;
	RemoteSolverClientBase *	m_clientBase = nullptr;
	QString						m_organization;
	QString						m_application;
	QStringListModel *			m_serverListModel;
};

} // namespace JOBC

#endif // JOBC_LoginWidgetH
