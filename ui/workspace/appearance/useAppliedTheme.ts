import { useEffect } from "react";
import type { ThemeSetting } from "../appState/appState";

const DARK_QUERY = "(prefers-color-scheme: dark)";

/** "system" follows the operating system's preference; the others are taken as chosen. */
export function resolveTheme(setting: ThemeSetting, systemPrefersDark: boolean): "light" | "dark" {
  if (setting === "system") return systemPrefersDark ? "dark" : "light";
  return setting;
}

/** Writes the resolved theme to the root element's data-theme, following system changes. */
export function useAppliedTheme(setting: ThemeSetting): void {
  useEffect(() => {
    const media = typeof window.matchMedia === "function" ? window.matchMedia(DARK_QUERY) : null;
    const apply = () => {
      document.documentElement.dataset.theme = resolveTheme(setting, media?.matches ?? false);
    };
    apply();
    media?.addEventListener("change", apply);
    return () => media?.removeEventListener("change", apply);
  }, [setting]);
}
