#ifndef KorAnalysisLauncherH
#define KorAnalysisLauncherH

/*! Starts the external post-processing program; the main window keeps one. */
class KorAnalysisLauncher {
};

#endif // KorAnalysisLauncherH
