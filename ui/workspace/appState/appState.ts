// The one record the editor remembers between runs: recent files, the last opened file, the
// user's settings and the outline panel's layout. It lives as JSON under one local-storage key and
// is read field by field, so a damaged or hand-edited record never costs more than the bad field.
import { isAbsolutePath, normalizePath, samePath } from "../../common/samePath";
import { clampOutlineWidth } from "../../editor/outline/outlineLayout";

export const APP_STATE_KEY = "vellux.appState.v1";
export const MAX_RECENT_FILES = 10;

export type ThemeSetting = "system" | "light" | "dark";

export interface AppSettings {
  readonly theme: ThemeSetting;
  readonly editorFontFamily: string | null;
  readonly codeFontFamily: string | null;
  readonly reopenLastFileOnStartup: boolean;
  readonly openFilesInNewTabs: boolean;
}

export interface AppUiState {
  readonly isOutlineVisible: boolean;
  readonly outlineSidebarWidth: number;
}

export interface AppState {
  readonly recentFiles: readonly string[];
  readonly lastOpenedFilePath: string | null;
  readonly settings: AppSettings;
  readonly ui: AppUiState;
}

export const DEFAULT_APP_STATE: AppState = Object.freeze({
  recentFiles: Object.freeze([]) as readonly string[],
  lastOpenedFilePath: null,
  settings: Object.freeze({
    theme: "system",
    editorFontFamily: null,
    codeFontFamily: null,
    reopenLastFileOnStartup: true,
    openFilesInNewTabs: true,
  }),
  ui: Object.freeze({ isOutlineVisible: true, outlineSidebarWidth: 240 }),
});

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function fontFamily(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : null;
}

// A present, non-null value is kept only when it has the field's type; anything else falls back
// to the default, so a string "false" cannot switch a behaviour off by accident.
function booleanOr(value: unknown, fallback: boolean): boolean {
  return typeof value === "boolean" ? value : fallback;
}

function clampWidth(value: unknown): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return DEFAULT_APP_STATE.ui.outlineSidebarWidth;
  return clampOutlineWidth(value);
}

// Older versions stored a file named on the command line as it was written there, possibly relative.
// Such a path cannot be resolved in the page (it named a file relative to that start's folder), so
// it is left out; the other paths are kept in their normal form, once each.
function storedPath(value: unknown): string | null {
  return typeof value === "string" && isAbsolutePath(value) ? normalizePath(value) : null;
}

function storedRecentFiles(value: unknown): string[] {
  if (!Array.isArray(value) || !value.every((entry) => typeof entry === "string")) return [];
  const paths: string[] = [];
  for (const entry of value) {
    const path = storedPath(entry);
    if (path !== null && !paths.includes(path)) paths.push(path);
  }
  return paths.slice(0, MAX_RECENT_FILES);
}

/** Builds a valid record from whatever was parsed out of storage, field by field. */
export function validateAppState(stored: unknown): AppState {
  if (!isRecord(stored)) return DEFAULT_APP_STATE;
  const settings = isRecord(stored.settings) ? stored.settings : {};
  const ui = isRecord(stored.ui) ? stored.ui : {};
  return {
    recentFiles: storedRecentFiles(stored.recentFiles),
    lastOpenedFilePath: storedPath(stored.lastOpenedFilePath),
    settings: {
      theme: settings.theme === "light" || settings.theme === "dark" ? settings.theme : "system",
      editorFontFamily: fontFamily(settings.editorFontFamily),
      codeFontFamily: fontFamily(settings.codeFontFamily),
      reopenLastFileOnStartup: booleanOr(settings.reopenLastFileOnStartup, true),
      openFilesInNewTabs: booleanOr(settings.openFilesInNewTabs, true),
    },
    ui: {
      isOutlineVisible: booleanOr(ui.isOutlineVisible, true),
      outlineSidebarWidth: clampWidth(ui.outlineSidebarWidth),
    },
  };
}

/** Where the record is kept; the page's local storage unless a test passes its own. */
export type AppStateStorage = Pick<Storage, "getItem" | "setItem">;

function defaultStorage(): AppStateStorage {
  return window.localStorage;
}

/** Reads and validates the stored record. Never fails: anything unusable gives the defaults. */
export function loadAppState(storage: AppStateStorage = defaultStorage()): AppState {
  let text: string | null;
  try {
    text = storage.getItem(APP_STATE_KEY);
  } catch {
    return DEFAULT_APP_STATE;
  }
  if (!text) return DEFAULT_APP_STATE;
  try {
    return validateAppState(JSON.parse(text));
  } catch {
    return DEFAULT_APP_STATE;
  }
}

/** Writes the whole record with exactly its own keys. A storage failure propagates. */
export function saveAppState(state: AppState, storage: AppStateStorage = defaultStorage()): void {
  const { recentFiles, lastOpenedFilePath, settings, ui } = state;
  const stored = {
    recentFiles: [...recentFiles],
    lastOpenedFilePath,
    settings: {
      theme: settings.theme,
      editorFontFamily: settings.editorFontFamily,
      codeFontFamily: settings.codeFontFamily,
      reopenLastFileOnStartup: settings.reopenLastFileOnStartup,
      openFilesInNewTabs: settings.openFilesInNewTabs,
    },
    ui: { isOutlineVisible: ui.isOutlineVisible, outlineSidebarWidth: ui.outlineSidebarWidth },
  };
  storage.setItem(APP_STATE_KEY, JSON.stringify(stored));
}

/**
 * Puts a path at the front of the recent files, in its normal form, and makes it the last opened
 * file; another entry naming the same file goes.
 */
export function withRecentFile(state: AppState, path: string): AppState {
  const entry = normalizePath(path);
  return {
    ...state,
    recentFiles: [entry, ...state.recentFiles.filter((other) => !samePath(other, entry))].slice(0, MAX_RECENT_FILES),
    lastOpenedFilePath: entry,
  };
}

/** Takes every entry naming the path's file out of the recent files, and out of the last opened file. */
export function withoutRecentFile(state: AppState, path: string): AppState {
  return {
    ...state,
    recentFiles: state.recentFiles.filter((entry) => !samePath(entry, path)),
    lastOpenedFilePath: samePath(state.lastOpenedFilePath, path) ? null : state.lastOpenedFilePath,
  };
}

// Each writer starts from the stored record rather than the in-memory copy, so a change made by
// another part of the workspace since the copy was taken is not written over.

/** Records a successful open or save; answers the new record, already written. */
export function recordRecentFile(path: string, storage: AppStateStorage = defaultStorage()): AppState {
  const next = withRecentFile(loadAppState(storage), path);
  saveAppState(next, storage);
  return next;
}

/** Forgets a path that could not be opened, was deleted or moved; answers the new record, already written. */
export function forgetRecentFile(path: string, storage: AppStateStorage = defaultStorage()): AppState {
  const next = withoutRecentFile(loadAppState(storage), path);
  saveAppState(next, storage);
  return next;
}

/**
 * Replaces the given settings in the stored record. Answers the new record, or null when it could
 * not be written (nothing else changes then).
 */
export function writeSettings(
  changes: Partial<AppSettings>,
  storage: AppStateStorage = defaultStorage(),
): AppState | null {
  const current = loadAppState(storage);
  const next = { ...current, settings: { ...current.settings, ...changes } };
  try {
    saveAppState(next, storage);
  } catch {
    return null;
  }
  return next;
}

/** Replaces the outline panel's layout choices, starting from the given in-memory record. */
export function withUiState(state: AppState, changes: Partial<AppUiState>): AppState {
  return { ...state, ui: { ...state.ui, ...changes } };
}
