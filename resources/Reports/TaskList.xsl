<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tasks by category: every task of the chosen category and its sub-categories, one table per category, with
  status, importance, deadline, estimation, spent, planned and remaining hours; overdue deadlines stand out and
  each category ends with its totals.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="Common/ReportCommon.xsl"/>
  <xsl:output method="html" encoding="UTF-16" doctype-public="-//W3C//DTD HTML 4.01//EN"/>

  <xsl:param name="AffectedCategory" select="0"/>
  <xsl:param name="Is24HoursFormat" select="1"/>
  <xsl:param name="CurrentDate" select="0"/>
  <xsl:param name="CurrentTime" select="0"/>

  <xsl:variable name="now" select="number($CurrentDate) * 1440 + number($CurrentTime)"/>
  <xsl:variable name="today">
    <xsl:call-template name="day-to-date"><xsl:with-param name="day" select="number($CurrentDate)"/></xsl:call-template>
  </xsl:variable>

  <xsl:template match="/">
    <xsl:variable name="top" select="key('category-by-id', string(number($AffectedCategory)))"/>
    <html>
      <head>
        <meta name="Report" content="{{REP_TASKLIST_NAME}}"/>
        <title>{REP_TASKLIST_NAME}</title>
        <xsl:call-template name="style"/>
      </head>
      <body>
        <h1>{REP_TASKLIST_NAME}</h1>
        <p class="sub">
          <xsl:choose>
            <xsl:when test="number($AffectedCategory) = 0">{REP_WHOLE_PLAN}</xsl:when>
            <xsl:when test="$top">
              <xsl:call-template name="category-path"><xsl:with-param name="category" select="$top"/></xsl:call-template>
            </xsl:when>
          </xsl:choose>
        </p>
        <p class="sub">
          <xsl:call-template name="as-of">
            <xsl:with-param name="date" select="$CurrentDate"/>
            <xsl:with-param name="time" select="$CurrentTime"/>
            <xsl:with-param name="is24" select="$Is24HoursFormat"/>
          </xsl:call-template>
        </p>
        <xsl:choose>
          <xsl:when test="number($AffectedCategory) = 0">
            <xsl:call-template name="section">
              <xsl:with-param name="tasks" select="/ROOT/TASK"/>
              <xsl:with-param name="title">{REP_TASKS_WITHOUT_CATEGORY}</xsl:with-param>
            </xsl:call-template>
            <xsl:for-each select="/ROOT//CATEGORY">
              <xsl:call-template name="category-section"/>
            </xsl:for-each>
            <xsl:call-template name="grand-total"><xsl:with-param name="tasks" select="/ROOT//TASK"/></xsl:call-template>
          </xsl:when>
          <xsl:when test="$top">
            <xsl:for-each select="$top/descendant-or-self::CATEGORY">
              <xsl:call-template name="category-section"/>
            </xsl:for-each>
            <xsl:call-template name="grand-total"><xsl:with-param name="tasks" select="$top//TASK"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <p>{REP_CATEGORY_NOT_FOUND}</p>
          </xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <!-- The context is a category: its own tasks under its path and deadline. -->
  <xsl:template name="category-section">
    <xsl:call-template name="section">
      <xsl:with-param name="tasks" select="TASK"/>
      <xsl:with-param name="title">
        <xsl:call-template name="category-path"/>
        <xsl:if test="@DEADLINE">
          <xsl:text> (</xsl:text>
          <xsl:if test="number(@STATUS) = 1">{REP_STATUS_COMPLETED}, </xsl:if>
          <xsl:text>{REP_DEADLINE} </xsl:text>
          <xsl:value-of select="@DEADLINE"/>
          <xsl:text>)</xsl:text>
        </xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="section">
    <xsl:param name="tasks"/>
    <xsl:param name="title"/>
    <xsl:if test="$tasks">
      <h2><xsl:copy-of select="$title"/></h2>
      <table>
        <tr>
          <th>{REP_TASK}</th>
          <th>{REP_STATUS}</th>
          <th>{REP_IMPORTANCE}</th>
          <th>{REP_DEADLINE}</th>
          <th class="n">{REP_ESTIMATION}</th>
          <th class="n">{REP_SPENT}</th>
          <th class="n">{REP_PLANNED}</th>
          <th class="n">{REP_REMAINING}</th>
        </tr>
        <xsl:for-each select="$tasks">
          <xsl:sort select="@DEADLINE"/>
          <xsl:sort select="@NAME"/>
          <xsl:call-template name="task-row"/>
        </xsl:for-each>
        <xsl:call-template name="total-row">
          <xsl:with-param name="tasks" select="$tasks"/>
          <xsl:with-param name="label">{REP_TOTAL}</xsl:with-param>
        </xsl:call-template>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template name="task-row">
    <xsl:variable name="entries" select="key('entries-by-task', @ID)"/>
    <xsl:variable name="spent">
      <xsl:call-template name="sum-entry-hours">
        <xsl:with-param name="entries" select="$entries"/>
        <xsl:with-param name="mode" select="'spent'"/>
        <xsl:with-param name="now" select="$now"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="planned">
      <xsl:call-template name="sum-entry-hours">
        <xsl:with-param name="entries" select="$entries"/>
        <xsl:with-param name="mode" select="'planned'"/>
        <xsl:with-param name="now" select="$now"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="estimation">
      <xsl:call-template name="number-or-zero"><xsl:with-param name="value" select="@ESTIMATION"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="remaining" select="$estimation - $spent - $planned"/>
    <tr>
      <xsl:if test="number(@STATUS) = 2"><xsl:attribute name="class">done</xsl:attribute></xsl:if>
      <td><xsl:value-of select="@NAME"/></td>
      <td><xsl:call-template name="status-text"><xsl:with-param name="status" select="@STATUS"/></xsl:call-template></td>
      <td><xsl:call-template name="importance-text"><xsl:with-param name="importance" select="@IMPORTANCE"/></xsl:call-template></td>
      <td>
        <xsl:choose>
          <xsl:when test="number(@STATUS) != 2 and number(translate(@DEADLINE, '-', '')) &lt; number(translate($today, '-', ''))">
            <span class="overdue"><xsl:value-of select="@DEADLINE"/></span>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="@DEADLINE"/></xsl:otherwise>
        </xsl:choose>
      </td>
      <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$estimation"/></xsl:call-template></td>
      <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$spent"/></xsl:call-template></td>
      <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$planned"/></xsl:call-template></td>
      <td class="n">
        <xsl:call-template name="hours">
          <xsl:with-param name="value" select="$remaining * number($remaining &gt; 0)"/>
        </xsl:call-template>
      </td>
    </tr>
  </xsl:template>

  <xsl:template name="total-row">
    <xsl:param name="tasks"/>
    <xsl:param name="label"/>
    <xsl:variable name="entries" select="key('entries-by-task', $tasks/@ID)"/>
    <xsl:variable name="spent">
      <xsl:call-template name="sum-entry-hours">
        <xsl:with-param name="entries" select="$entries"/>
        <xsl:with-param name="mode" select="'spent'"/>
        <xsl:with-param name="now" select="$now"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="planned">
      <xsl:call-template name="sum-entry-hours">
        <xsl:with-param name="entries" select="$entries"/>
        <xsl:with-param name="mode" select="'planned'"/>
        <xsl:with-param name="now" select="$now"/>
      </xsl:call-template>
    </xsl:variable>
    <tr class="total">
      <td colspan="4"><xsl:copy-of select="$label"/></td>
      <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="sum($tasks/@ESTIMATION)"/></xsl:call-template></td>
      <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$spent"/></xsl:call-template></td>
      <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$planned"/></xsl:call-template></td>
      <td class="n"></td>
    </tr>
  </xsl:template>

  <xsl:template name="grand-total">
    <xsl:param name="tasks"/>
    <xsl:choose>
      <xsl:when test="$tasks">
        <h2>{REP_ALL_SHOWN_TASKS}</h2>
        <table>
          <tr>
            <th colspan="4">{REP_TASKS}: <xsl:value-of select="count($tasks)"/>, {REP_OPEN}: <xsl:value-of select="count($tasks[not(number(@STATUS) = 2)])"/></th>
            <th class="n">{REP_ESTIMATION}</th>
            <th class="n">{REP_SPENT}</th>
            <th class="n">{REP_PLANNED}</th>
            <th class="n"></th>
          </tr>
          <xsl:call-template name="total-row">
            <xsl:with-param name="tasks" select="$tasks"/>
            <xsl:with-param name="label">{REP_TOTAL}</xsl:with-param>
          </xsl:call-template>
        </table>
      </xsl:when>
      <xsl:otherwise>
        <p>{REP_NO_TASKS}</p>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
