/*
 * Draws one kitchen's level curve as a PNG by way of a gnuplot child process. The report's figures
 * go into a temporary text table beside the picture, and a script that names that table is piped
 * to gnuplot. The table has to be complete before the script is sent and has to stay until gnuplot
 * has exited. Table and script share only the column numbers, so a change to one needs the same
 * change in the other.
 */
#include "curve_plot.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace curve {

namespace {

// Columns: level, careless and skilled win rate with purchases, the same without, then with
// purchases the careless and skilled money ÷ target, median and least.
bool writeData(const CurveReport& r, int theme, const std::string& path) {
    // Closed when the function returns, which flushes the rows before gnuplot opens the table.
    std::ofstream out(path);
    for (int level = 1; level <= r.levels(theme); ++level) {
        const LevelFigures cb = r.figures(Economy::Bought, Player::Careless, theme, level);
        const LevelFigures sb = r.figures(Economy::Bought, Player::Skilled, theme, level);
        const LevelFigures cn = r.figures(Economy::None, Player::Careless, theme, level);
        const LevelFigures sn = r.figures(Economy::None, Player::Skilled, theme, level);
        // Rates become percentages for the 0 to 100 axis: 0.5 is written as 50.
        out << level << ' ' << cb.winRate * 100 << ' ' << sb.winRate * 100 << ' ' << cn.winRate * 100 << ' '
            << sn.winRate * 100 << ' ' << cb.marginMedian << ' ' << cb.marginMin << ' ' << sb.marginMedian << ' '
            << sb.marginMin << '\n';
    }
    return out.good();
}

std::string script(const CurveReport& r, int theme, const std::string& data, const std::string& png) {
    const std::string title = kitchenName(theme);
    const std::string levels = std::to_string(r.levels(theme));
    // The x range ends half a level past the last, so 30 levels give [0.5:30.5] and the end points
    // stay off the frame. An empty file name in a plot command means the table named before it.
    return "set terminal pngcairo size 900,640 font 'DejaVu Sans,10'\n"
           "set output '" + png + "'\n"
           "set multiplot layout 2,1 title '" + title + ": both model players on seeds 1-" + std::to_string(r.seeds()) +
           ", with and without purchases'\n"
           "set xrange [0.5:" + levels + ".5]\nset xtics 1\nset grid ytics\nset key outside right top\n"
           "set ylabel 'wins (%)'\nset yrange [-5:105]\n"
           "plot '" + data + "' using 1:2 with linespoints lw 2 pt 7 lc rgb '#d62728' title 'careless, purchases', \\\n"
           "     '' using 1:3 with linespoints lw 2 pt 7 lc rgb '#1f77b4' title 'skilled, purchases', \\\n"
           "     '' using 1:4 with lines dt 2 lc rgb '#d62728' title 'careless, none', \\\n"
           "     '' using 1:5 with lines dt 2 lc rgb '#1f77b4' title 'skilled, none'\n"
           "set ylabel 'money / target'\nset xlabel 'level'\nset yrange [0:*]\n"
           "plot 1 with lines lc rgb '#000000' title 'target', 1.05 with lines dt 3 lc rgb '#000000' title '+5 %', \\\n"
           "     '" + data + "' using 1:6 with linespoints lw 2 pt 7 lc rgb '#d62728' title 'careless median', \\\n"
           "     '' using 1:7 with lines dt 2 lc rgb '#d62728' title 'careless least', \\\n"
           "     '' using 1:8 with linespoints lw 2 pt 7 lc rgb '#1f77b4' title 'skilled median', \\\n"
           "     '' using 1:9 with lines dt 2 lc rgb '#1f77b4' title 'skilled least'\n"
           "unset multiplot\n";
}

}  // namespace

bool writePlot(const CurveReport& report, int theme, const std::string& path, std::string& err) {
    const std::filesystem::path png(path);
    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
    const std::string data = path + ".dat";
    if (ec || !writeData(report, theme, data)) {
        err = "cannot write the plot's data " + data;
        return false;
    }
    // This starts a shell, so it can succeed without gnuplot installed; that case shows up as a
    // non-zero exit status below.
    FILE* gnuplot = popen("gnuplot", "w");
    if (!gnuplot) {
        err = "cannot start gnuplot (scripts/install-deps.sh --curve installs it)";
        return false;
    }
    const std::string text = script(report, theme, data, path);
    std::fwrite(text.data(), 1, text.size(), gnuplot);
    // Closing the pipe ends gnuplot's input and waits for it to exit; only then can the table go.
    const int raw = pclose(gnuplot);
    // Runs before the status check, so a failed drawing leaves no table either.
    std::filesystem::remove(data, ec);
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) {
        err = "gnuplot could not draw " + path + " (is it installed? scripts/install-deps.sh --curve)";
        return false;
    }
    return true;
}

}  // namespace curve
